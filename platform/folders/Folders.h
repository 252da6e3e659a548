#pragma once
// The user's folders and the program's own folder. Results carry no trailing separator; an empty result
// means the folder cannot be resolved (callers then create nothing).
#include <QString>

#include <optional>

namespace platform {

struct FolderRoots
{
    QString documents;
    QString applicationData;
};

// The user's documents folder: the desktop's documents location, else $HOME/Documents, else empty.
QString documentsFolder();
// Where applications keep per-user data ($XDG_DATA_HOME, else ~/.local/share), else empty.
QString applicationDataFolder();
// Where applications keep per-user state that belongs to this machine and does not travel with the user's data
// ($XDG_STATE_HOME, else ~/.local/state), else empty.
QString privateStateFolder();
// The folder of the running executable (not of a library). Works before any Qt application object exists.
QString programFolder();

// Replaces both roots above for the code in this module (tests); nullopt restores the real ones.
void overrideFolderRoots(std::optional<FolderRoots> roots);
// Replaces the program's folder (tests that give the program a Config, Language and Image folder of their
// own); nullopt restores the real one.
void overrideProgramFolder(std::optional<QString> folder);

// Creates the folder and any missing parents; true when it exists afterwards.
bool ensureFolder(const QString& path);

}  // namespace platform
