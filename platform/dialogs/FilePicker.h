#pragma once
// File and folder pickers behind one function, so that tests can answer them.
#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum class PickKind { OpenFile, SaveFile, Folder };

struct FilePickRequest
{
    QWidget* owner = nullptr;
    PickKind kind = PickKind::OpenFile;
    QString caption;
    QString folder;    // where the picker starts
    QString fileName;  // suggested name (save)
    QString filter;    // e.g. "Data files (*.usr *.USR);;All files (*)"
};

using FilePickAnswerer = std::function<QString(const FilePickRequest&)>;

// The chosen path, or an empty text when the user cancelled.
QString PickFile(const FilePickRequest& request);

// Replaces the picker by `answerer` until the guard is destroyed (tests).
class ScopedFilePickAnswerer
{
public:
    explicit ScopedFilePickAnswerer(FilePickAnswerer answerer);
    ~ScopedFilePickAnswerer();
    ScopedFilePickAnswerer(const ScopedFilePickAnswerer&) = delete;
    ScopedFilePickAnswerer& operator=(const ScopedFilePickAnswerer&) = delete;

private:
    FilePickAnswerer m_previous;
};

}  // namespace platform
