#include "platform/dialogs/FilePicker.h"

#include <QDir>
#include <QFileDialog>

#include <utility>

namespace platform {
namespace {

FilePickAnswerer& Answerer()
{
    static FilePickAnswerer answerer;
    return answerer;
}

}  // namespace

QString PickFile(const FilePickRequest& request)
{
    if (Answerer())
        return Answerer()(request);
    switch (request.kind) {
    case PickKind::OpenFile:
        return QFileDialog::getOpenFileName(request.owner, request.caption, request.folder, request.filter);
    case PickKind::SaveFile:
        return QFileDialog::getSaveFileName(request.owner, request.caption,
                                            QDir(request.folder).filePath(request.fileName), request.filter);
    case PickKind::Folder:
        return QFileDialog::getExistingDirectory(request.owner, request.caption, request.folder);
    }
    return {};
}

ScopedFilePickAnswerer::ScopedFilePickAnswerer(FilePickAnswerer answerer)
    : m_previous(std::exchange(Answerer(), std::move(answerer)))
{
}

ScopedFilePickAnswerer::~ScopedFilePickAnswerer()
{
    Answerer() = std::move(m_previous);
}

}  // namespace platform
