/*
 * Builds the open-archive dialog and drives it. Choosing a folder starts a background load on a
 * std::jthread. Its batches and final result come back to the user-interface thread as queued
 * calls tagged with a generation number, so results from an abandoned load are dropped. Loaded
 * entries are kept in m_entries and shown through ArchiveFileList. A search filters them in memory
 * on removable drives and queries the folder's index table otherwise. Open stores the chosen
 * folder text and file path for the caller and accepts the dialog.
 */
#include "plugins/tidewire/openarchive/OpenArchiveDialog.h"

#include "platform/dialogs/FilePicker.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/guard/CommandFailedText.h"
#include "platform/guard/CommandGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace openarchive {

namespace {

constexpr int kDialogWidth = 819;   // 546 x 322 dialog units
constexpr int kDialogHeight = 523;
constexpr int kListWidth = 798;
constexpr int kNameLimit = 31;
constexpr int kSerialLimit = 12;
// This dynamic property is true only while a folder load is running.
const char* const kLoadingProperty = "loading";
const char* const kCommandName = "OpenArchive";

QPushButton* Button(const QString& text, const char* id, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(id));
    return button;
}

QLabel* Label(const QString& text, const char* id, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(id));
    return label;
}

bool Contains(const QString& text, const QString& criterion)
{
    // Case-insensitive substring test: "li" matches "Lina", and an empty criterion matches every
    // entry.
    return criterion.isEmpty() || text.toUpper().contains(criterion.toUpper());
}

}  // namespace

COpenNewFileDlg::COpenNewFileDlg(OpenArchiveSetup setup, OpenArchiveState& state, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)), m_state(state),
      m_search(m_setup.openFilePath, m_setup.deviceTypes),
      m_loader(m_search, m_setup.indexPath, m_setup.isRemovable, m_setup.busyTimeout)
{
    setObjectName(QStringLiteral("4020"));
    setProperty(kLoadingProperty, false);
    BuildControls();
    // The known folders are listed before the first load, so AddFolderToList's duplicate check
    // sees them.
    LoadFolderList();
    LoadFolder(m_setup.initialFolder);
}

COpenNewFileDlg::~COpenNewFileDlg()
{
    // Stops and joins the worker so it never runs after the dialog is gone; Qt drops queued calls
    // whose context object has been destroyed.
    StopLoading();
}

void COpenNewFileDlg::BuildControls()
{
    const TextOf& text = m_setup.text;
    setWindowTitle(text("NewOpenFolder"));
    resize(kDialogWidth, kDialogHeight);

    m_folderBox = new QComboBox(this);
    m_folderBox->setObjectName(QStringLiteral("4088"));
    m_folderBox->setEditable(true);
    // With NoInsert, typed text is never added to the list on Enter; folders enter the list only
    // through AddFolderToList.
    m_folderBox->setInsertPolicy(QComboBox::NoInsert);
    m_folderBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPushButton* browse = Button(text("NewOpenFolder"), "4089", this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Label(text("NewFilePath") + QLatin1Char(':'), "4097", this));
    folderRow->addWidget(m_folderBox, 1);
    folderRow->addWidget(browse);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("4091"));
    m_table->setMinimumWidth(kListWidth);
    m_list = std::make_unique<ArchiveFileList>(*m_table, text);
    m_list->SetColumnWidths(kListWidth);

    auto* search = new QGroupBox(text("NewSearch"), this);
    search->setObjectName(QStringLiteral("4092"));
    m_nameEdit = new QLineEdit(search);
    m_nameEdit->setObjectName(QStringLiteral("5000"));
    m_nameEdit->setMaxLength(kNameLimit);
    m_serialEdit = new QLineEdit(search);
    m_serialEdit->setObjectName(QStringLiteral("4094"));
    m_serialEdit->setMaxLength(kSerialLimit);
    QPushButton* searchButton = Button(text("NewSearch"), "4096", search);
    auto* searchRow = new QHBoxLayout(search);
    searchRow->addWidget(Label(text("Name") + QLatin1Char(':'), "4093", search));
    searchRow->addWidget(m_nameEdit);
    searchRow->addWidget(Label(text("SerialNo") + QLatin1Char(':'), "4095", search));
    searchRow->addWidget(m_serialEdit);
    searchRow->addWidget(searchButton);

    QPushButton* open = Button(text("NewOpen"), "1", this);
    open->setDefault(true);
    QPushButton* cancel = Button(text("IDCANCEL"), "2", this);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(search, 1);
    bottomRow->addWidget(open, 0, Qt::AlignBottom);
    bottomRow->addWidget(cancel, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottomRow);

    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(searchButton, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(open, &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { OnOpen(); });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
    // Picking a listed folder reloads it; typed text alone starts no load.
    connect(m_folderBox, &QComboBox::activated, this, [this](int index) { LoadFolder(m_folderBox->itemText(index)); });
}

void COpenNewFileDlg::LoadFolderList()
{
    CArchiveIndex index(m_setup.busyTimeout);
    if (auto error = index.Open(m_setup.indexPath)) {
        ShowError(*error);
        return;
    }
    const auto folders = index.GetPaths();
    // The index is closed before the result is checked, so it is released on both outcomes.
    index.Close();
    if (folders.error) {
        ShowError(*folders.error);
        return;
    }
    int position = 0;
    for (const _PathInfo& folder : folders.value)
        m_folderBox->insertItem(position++, folder.filePath);
}

void COpenNewFileDlg::AddFolderToList(const QString& folder)
{
    if (folder.isEmpty())
        return;
    for (int i = 0; i < m_folderBox->count(); ++i)
        if (m_folderBox->itemText(i).compare(folder, Qt::CaseInsensitive) == 0)
            return;
    m_folderBox->insertItem(0, folder);
}

void COpenNewFileDlg::StopLoading()
{
    // Stopping makes Load return at its next entry, and join waits for that, so no older worker is
    // still running when a new one starts.
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
    setProperty(kLoadingProperty, false);
}

void COpenNewFileDlg::LoadFolder(const QString& folderText)
{
    // The earlier load is stopped before the view is cleared; any of its batches still queued
    // carry an older generation and are ignored.
    StopLoading();
    const QString folder = NormalFolder(folderText);
    m_folderBox->setEditText(folder);
    AddFolderToList(folder);
    m_entries.clear();
    m_currentTable.clear();
    m_list->Clear();
    // For example, after the load tagged 3, switching folders makes this 4, and every call still
    // tagged 3 returns early.
    const unsigned generation = ++m_generation;
    setProperty(kLoadingProperty, true);
    m_worker = std::jthread([this, folder, generation](std::stop_token stop) {
        platform::RunGuarded(
            "OpenArchive folder load",
            [&] {
                const EntrySink sink = [this, generation](std::vector<_ArchiveInfo> batch) {
                    QMetaObject::invokeMethod(
                        this, [this, generation, batch = std::move(batch)] { OnBatch(generation, batch); },
                        Qt::QueuedConnection);
                };
                // The result is held in a shared_ptr so the queued lambda carries a pointer
                // instead of copying every entry.
                auto load = std::make_shared<const FolderLoad>(m_loader.Load(folder, sink, stop));
                QMetaObject::invokeMethod(
                    this, [this, generation, load] { OnLoaded(generation, *load); }, Qt::QueuedConnection);
            },
            [this, generation] {
                QMetaObject::invokeMethod(this, [this, generation] { OnLoadFailed(generation); }, Qt::QueuedConnection);
            });
    });
}

void COpenNewFileDlg::OnBatch(unsigned generation, const std::vector<_ArchiveInfo>& batch)
{
    if (generation != m_generation)
        return;
    // m_entries keeps scan order for the in-memory search, while the list puts each batch's
    // entries at the top.
    m_entries.insert(m_entries.end(), batch.begin(), batch.end());
    m_list->AddEntries(batch);
}

void COpenNewFileDlg::OnLoaded(unsigned generation, const FolderLoad& load)
{
    if (generation != m_generation)
        return;
    m_currentTable = load.table;
    // The worker has already posted its last call, so this join only waits for its thread to end.
    if (m_worker.joinable())
        m_worker.join();
    setProperty(kLoadingProperty, false);
    if (load.error)
        ShowError(*load.error);
}

// The load stopped on a fault: the rows that arrived stay, without a table to search, and the user is told.
void COpenNewFileDlg::OnLoadFailed(unsigned generation)
{
    if (generation != m_generation)
        return;
    if (m_worker.joinable())
        m_worker.join();
    setProperty(kLoadingProperty, false);
    platform::MessageBoxRequest request;
    request.owner = this;
    request.text = platform::CommandFailedText(m_setup.text("CommandFailed"), m_setup.text(kCommandName));
    request.icon = platform::MessageIcon::Warning;
    platform::ShowMessageBox(request);
}

void COpenNewFileDlg::ShowError(const IndexError& error)
{
    platform::MessageBoxRequest request;
    request.owner = this;
    request.text = error.text;
    platform::ShowMessageBox(request);
}

void COpenNewFileDlg::OnBrowse()
{
    platform::FilePickRequest request;
    request.owner = this;
    request.kind = platform::PickKind::Folder;
    request.folder = m_folderBox->currentText();
    const QString chosen = platform::PickFile(request);
    if (!chosen.isEmpty())
        LoadFolder(chosen);
}

std::vector<_ArchiveInfo> COpenNewFileDlg::FilterEntries(const QString& name, const QString& serial) const
{
    std::vector<_ArchiveInfo> shown;
    for (const _ArchiveInfo& entry : m_entries)
        if (Contains(QString::fromUtf8(entry.patientName), name) && Contains(QString::fromUtf8(entry.deviceSN), serial))
            shown.push_back(entry);
    return shown;
}

void COpenNewFileDlg::OnSearch()
{
    const QString name = m_nameEdit->text();
    // Only the serial number's text before a blank takes part, in the index and in memory alike.
    const QString serial = m_serialEdit->text().section(QLatin1Char(' '), 0, 0);
    const QString folder = m_folderBox->currentText();
    // A removable folder has no table, so the search runs over the loaded entries. The folder is
    // normalized first, as it was when the loader asked the same predicate.
    if (m_setup.isRemovable && !folder.isEmpty() && m_setup.isRemovable(NormalFolder(folder))) {
        m_list->ShowEntries(FilterEntries(name, serial));
        return;
    }
    m_list->Clear();
    // With no table, because the folder had no user files or its load failed, the cleared list
    // stays empty.
    if (m_currentTable.isEmpty())
        return;
    _ArchiveInfo filter;
    filter.patientName = name.toStdString();
    filter.deviceSN = serial.toStdString();
    CArchiveIndex index(m_setup.busyTimeout);
    if (auto error = index.Open(m_setup.indexPath)) {
        ShowError(*error);
        return;
    }
    const auto found = index.SearchArchives(m_currentTable, filter);
    // The index is closed before the error check, so it is released on both outcomes.
    index.Close();
    if (found.error) {
        ShowError(*found.error);
        return;
    }
    m_list->ShowEntries(found.value);
}

void COpenNewFileDlg::OnColumnClick(int column)
{
    m_list->SortByClick(column, m_state);
}

void COpenNewFileDlg::OnOpen()
{
    const QString path = m_list->SelectedPath();
    // Without a selection, the user is told to pick a file and the dialog stays open.
    if (path.isEmpty()) {
        platform::MessageBoxRequest request;
        request.owner = this;
        request.text = m_setup.text("NewSelectFileToOpen");
        platform::ShowMessageBox(request);
        return;
    }
    // Both values are stored before accept(), so they are set when the modal run returns.
    m_folderText = m_folderBox->currentText();
    m_filePath = path;
    accept();
}

}  // namespace openarchive
