/*
 * Shows a patient record read-only, building its controls in DoModal rather than in the
 * constructor, so the caller sets `texts` and the field strings after construction. Captions are
 * looked up in `texts` with a colon added. The short fields go into read-only line edits. Address
 * and note go into read-only text boxes that always show a scroll bar and have their line ends
 * turned into plain newlines. An OK button accepts the dialog.
 */
#include "app/reports/dialogs/CDialogShowInfo.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stored texts may end their lines with "\r\n" or a bare "\r".
QString DisplayLines(const QString& text)
{
    QString lines = text;
    // "\r\n" is replaced before a bare "\r"; in the other order each "\r\n" would become two line
    // breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}

}  // namespace

CDialogShowInfo::CDialogShowInfo(QWidget* parent) : QDialog(parent) {}

QString CDialogShowInfo::Text(const std::string& key) const
{
    const auto found = texts.find(key);
    // A missing key gives an empty text, and find leaves `texts` unchanged.
    return found == texts.end() ? QString() : found->second;
}

int CDialogShowInfo::DoModal()
{
    // The controls take the fields' current values here, so the fields must be set before this
    // call.
    OnInitDialog();
    return platform::RunModalDialog(*this) == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CDialogShowInfo::OnInitDialog()
{
    setWindowTitle(Text("MoreInfoDialog"));
    auto* grid = new QGridLayout;
    auto caption = [this](const char* key) { return new QLabel(Text(key) + u':', this); };
    auto line = [this](int id, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        // The numeric id becomes the object name, so each edit can be found by its id.
        edit->setObjectName(QString::number(id));
        edit->setReadOnly(true);
        return edit;
    };
    auto block = [this](int id, const QString& text) {
        auto* edit = new QPlainTextEdit(DisplayLines(text), this);
        edit->setObjectName(QString::number(id));
        edit->setReadOnly(true);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return edit;
    };
    // Rows 0 to 2 each hold two caption and field pairs across columns 0 to 3.
    grid->addWidget(caption("Name"), 0, 0);
    grid->addWidget(line(IDC_NAME, name), 0, 1);
    grid->addWidget(caption("Sex"), 0, 2);
    grid->addWidget(line(IDC_SEX, sex), 0, 3);
    grid->addWidget(caption("Birthday"), 1, 0);
    grid->addWidget(line(IDC_BIRTHDAY, birthday), 1, 1);
    grid->addWidget(caption("Height"), 1, 2);
    grid->addWidget(line(IDC_HEIGHT, height), 1, 3);
    grid->addWidget(caption("Weight"), 2, 0);
    grid->addWidget(line(IDC_WEIGHT, weight), 2, 1);
    grid->addWidget(caption("Phone"), 2, 2);
    grid->addWidget(line(IDC_PHONE, phone), 2, 3);
    grid->addWidget(caption("Address"), 3, 0);
    // Address and note span columns 1 to 3 of their rows, beside their captions.
    grid->addWidget(block(IDC_ADDRESS, address), 3, 1, 1, 3);
    grid->addWidget(caption("Note"), 4, 0);
    grid->addWidget(block(IDC_NOTE, note), 4, 1, 1, 3);

    auto* ok = new QPushButton(Text("SettingButtonOK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    // The only button accepts; IDCANCEL comes only from a rejection that does not use this button.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}
