#pragma once
// The open-archive dialog: a folder box with a browse button, the list of the folder's user files, a search
// by patient name and serial number, and Open/Cancel. Loading a folder runs on a thread of its own, so the
// dialog stays responsive and the list fills as the files are read; the dialog's property "loading" is true
// meanwhile. A load that fails on a fault ends the same way, with the "CommandFailed" message. The folder's index is kept in step as it loads (see FolderLoader).
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"
#include "plugins/tidewire/archiveindex/DeviceTypeList.h"
#include "plugins/tidewire/openarchive/ArchiveFileList.h"
#include "plugins/tidewire/openarchive/ArchiveSearch.h"
#include "plugins/tidewire/openarchive/FolderLoader.h"
#include "plugins/tidewire/openarchive/OpenArchiveState.h"

#include <QDialog>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace openarchive {

struct OpenArchiveSetup
{
    TextOf text;
    QString indexPath;      // the database file holding the archive index
    QString initialFolder;  // shown and loaded first
    QString openFilePath;   // the file the program has open now
    CDeviceTypeList deviceTypes;
    RemovablePredicate isRemovable;
    std::chrono::milliseconds busyTimeout = kIndexBusyTimeout;
};

class COpenNewFileDlg : public QDialog
{
public:
    // `state` outlives the dialog: the sort direction is kept there for the whole run.
    COpenNewFileDlg(OpenArchiveSetup setup, OpenArchiveState& state, QWidget* parent = nullptr);
    ~COpenNewFileDlg() override;

    // After the dialog was accepted: the chosen file's full path and the folder box's text.
    const QString& GetFilePath() const { return m_filePath; }
    const QString& GetFolder() const { return m_folderText; }

    // Shows the folder (a trailing "/" added) and starts loading it.
    void LoadFolder(const QString& folder);

    void OnBrowse();
    void OnSearch();
    void OnOpen();
    void OnColumnClick(int column);

private:
    void BuildControls();
    void LoadFolderList();
    void AddFolderToList(const QString& folder);
    void StopLoading();
    void OnBatch(unsigned generation, const std::vector<_ArchiveInfo>& batch);
    void OnLoaded(unsigned generation, const FolderLoad& load);
    void OnLoadFailed(unsigned generation);
    void ShowError(const IndexError& error);
    std::vector<_ArchiveInfo> FilterEntries(const QString& name, const QString& serial) const;

    OpenArchiveSetup m_setup;
    OpenArchiveState& m_state;
    CArchiveSearch m_search;
    FolderLoader m_loader;
    QComboBox* m_folderBox = nullptr;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_serialEdit = nullptr;
    std::unique_ptr<ArchiveFileList> m_list;
    std::vector<_ArchiveInfo> m_entries;  // of the folder loaded last, in scan order
    QString m_currentTable;
    QString m_filePath;
    QString m_folderText;
    unsigned m_generation = 0;
    std::jthread m_worker;  // last: stopped and joined before anything it uses goes
};

}  // namespace openarchive
