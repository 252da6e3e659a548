#pragma once
// The body of the plug-in command "OpenArchive", on the user-interface thread: shows the open-archive dialog
// and sends the chosen file to the main frame as an open request. While the program is opening a file
// itself (isHideFileDialog), the file it names (tempFile) is sent without a dialog.
#include "plugins/tidewire/openarchive/FolderLoader.h"
#include "plugins/tidewire/openarchive/OpenArchiveState.h"
#include "plugins/tidewire/openarchive/ArchiveFileList.h"

#include "SystemSettings.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class IRelaymint;
class QWidget;

namespace openarchive {

struct OpenArchiveCommand
{
    SystemSettings* settings = nullptr;  // the plug-in's copy, just read; tempFile becomes the chosen file
    TextOf text;
    QString indexPath;
    QString deviceTypeListPath;
    QWidget* mainFrame = nullptr;        // receives the open request
    IRelaymint* broker = nullptr;
    RemovablePredicate isRemovable;
    std::function<QStringList()> mountedRoots;
    std::chrono::milliseconds busyTimeout = kIndexBusyTimeout;
};

void RunOpenArchive(const OpenArchiveCommand& command, OpenArchiveState& state);

}  // namespace openarchive
