#pragma once
// Moving a file or folder to a new name without ever replacing what already carries that name.
#include <string>

namespace platform {

enum class NoReplaceMove {
    Moved,
    NameTaken,  // something carries the new name; nothing was moved
    Failed,     // `from` could not be moved (it stays where it is)
};

// Moves `from` (whatever it is; a link is moved, not followed) to `to` when nothing carries `to`, with the
// system's no-replace rename. Where the file system does not offer that rename (NFS and others answer EINVAL),
// `to` is first reserved with an empty placeholder of the same kind, made only when the name is free (a file
// with O_EXCL, a folder with mkdir), and `from` is then renamed over that placeholder. Either way a name taken
// before is never replaced. The fallback has two windows the no-replace rename has not: a placeholder is left
// under `to` when the process dies between reserving and renaming, and a program that renames over names
// without reserving them could slip its own file in place of the placeholder, which would then be replaced.
NoReplaceMove MoveToFreeName(const std::string& from, const std::string& to);

// The system's no-replace rename as MoveToFreeName calls it: 0, or -1 with errno set.
using NoReplaceRenameCall = int (*)(const char* from, const char* to);

// While one lives, MoveToFreeName calls `call` instead of the system's no-replace rename (for tests that need a
// file system that refuses it).
class ScopedNoReplaceRenameCall
{
public:
    explicit ScopedNoReplaceRenameCall(NoReplaceRenameCall call);
    ~ScopedNoReplaceRenameCall();
    ScopedNoReplaceRenameCall(const ScopedNoReplaceRenameCall&) = delete;
    ScopedNoReplaceRenameCall& operator=(const ScopedNoReplaceRenameCall&) = delete;

private:
    NoReplaceRenameCall m_previous;
};

}  // namespace platform
