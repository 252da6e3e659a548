/*
 * Routes every file or folder pick through one function. An answerer installed in a function-local
 * static slot answers in place of Qt's dialogs, and ScopedFilePickAnswerer installs one and
 * restores the previous one on destruction.
 */
#include "platform/dialogs/FilePicker.h"

#include <QDir>
#include <QFileDialog>

#include <utility>

namespace platform {
namespace {

FilePickAnswerer& FilePickAnswererSlot()
{
    static FilePickAnswerer answerer;
    return answerer;
}

}  // namespace

QString PickFile(const FilePickRequest& request)
{
    if (FilePickAnswererSlot())
        return FilePickAnswererSlot()(request);
    switch (request.kind) {
    case PickKind::OpenFile:
        return QFileDialog::getOpenFileName(request.owner, request.caption, request.folder, request.filter);
    case PickKind::SaveFile:
        // The save dialog opens on the suggested name inside the starting folder.
        return QFileDialog::getSaveFileName(request.owner, request.caption,
                                            QDir(request.folder).filePath(request.fileName), request.filter);
    case PickKind::Folder:
        return QFileDialog::getExistingDirectory(request.owner, request.caption, request.folder);
    }
    // Reached only for a kind outside the enum; the empty path reads as a cancel.
    return {};
}

ScopedFilePickAnswerer::ScopedFilePickAnswerer(FilePickAnswerer answerer)
    : m_previous(std::exchange(FilePickAnswererSlot(), std::move(answerer)))
{
}

ScopedFilePickAnswerer::~ScopedFilePickAnswerer()
{
    FilePickAnswererSlot() = std::move(m_previous);
}

}  // namespace platform
