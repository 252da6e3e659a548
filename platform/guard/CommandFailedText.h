#pragma once
// The message shown when a guarded command failed: the language's "CommandFailed" text, then the name of the
// command or plug-in, so that the user knows what did not happen.
#include <QString>

namespace platform {

inline QString CommandFailedText(const QString& failedText, const QString& name)
{
    return name.isEmpty() ? failedText : failedText + QStringLiteral("\n\n") + name;
}

}  // namespace platform
