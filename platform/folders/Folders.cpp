/*
 * Resolves the user's folders and the program's folder, each as an absolute, cleaned path or
 * empty. Test overrides live in globals guarded by overrideMutex. currentOverride copies the roots
 * under the lock, so callers use them unlocked. The documents and data folders come from the
 * override when one is set, else from QStandardPaths with $HOME fallbacks. The state and program
 * folders read the environment and /proc/self/exe directly.
 */
#include "platform/folders/Folders.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

std::mutex overrideMutex;
std::optional<FolderRoots> overriddenRoots;
std::optional<QString> overriddenProgramFolder;

std::optional<FolderRoots> currentOverride()
{
    std::lock_guard lock(overrideMutex);
    return overriddenRoots;
}

// Only an absolute path counts: a relative one would land in the working directory.
QString absoluteOrEmpty(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

QString homeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset or relative HOME gives empty.
    return home ? absoluteOrEmpty(QString::fromLocal8Bit(home)) : QString();
}

}  // namespace

QString documentsFolder()
{
    if (const auto roots = currentOverride())
        return absoluteOrEmpty(roots->documents);
    const QString home = homeFolder();
    // A missing home, or a home of "/", resolves to empty.
    if (home.isEmpty() || home == QLatin1String("/"))
        return {};
    const QString documents = absoluteOrEmpty(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // When the desktop reports the home itself as the documents location, $HOME/Documents is used
    // instead.
    if (!documents.isEmpty() && documents != home)
        return documents;
    return home + QLatin1String("/Documents");
}

QString applicationDataFolder()
{
    if (const auto roots = currentOverride())
        return absoluteOrEmpty(roots->applicationData);
    const QString home = homeFolder();
    if (home.isEmpty() || home == QLatin1String("/"))
        return {};
    const QString data = absoluteOrEmpty(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return data.isEmpty() ? home + QLatin1String("/.local/share") : data;
}

QString privateStateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    const QString configured = state ? absoluteOrEmpty(QString::fromLocal8Bit(state)) : QString();
    if (!configured.isEmpty())
        return configured;
    const QString home = homeFolder();
    if (home.isEmpty() || home == QLatin1String("/"))
        return {};
    return home + QLatin1String("/.local/state");
}

QString programFolder()
{
    {
        std::lock_guard lock(overrideMutex);
        // The stored folder is returned as it is, without the absolute-path check the roots get.
        if (overriddenProgramFolder)
            return *overriddenProgramFolder;
    }
    std::error_code error;
    // This overload of read_symlink reports failure through `error` instead of throwing.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return QString::fromStdString(executable.parent_path().string());
}

void overrideFolderRoots(std::optional<FolderRoots> roots)
{
    std::lock_guard lock(overrideMutex);
    overriddenRoots = std::move(roots);
}

void overrideProgramFolder(std::optional<QString> folder)
{
    std::lock_guard lock(overrideMutex);
    overriddenProgramFolder = std::move(folder);
}

bool ensureFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    std::error_code error;
    const std::filesystem::path folder(path.toStdString());
    std::filesystem::create_directories(folder, error);
    // The result rests on is_directory alone, so a folder that already existed counts as success,
    // and a file in its place does not.
    return std::filesystem::is_directory(folder, error);
}

}  // namespace platform
