// The faces the program's pages and charts are laid out for, and the installed faces of the same metrics
// that stand in for them: the layout's numbers fit without change. A face neither installed nor known here
// falls back to the resolver's default face.
#pragma once

#include <QString>

namespace platform {

// The installed face to draw `face` with: the face itself when installed, else its first installed
// substitute, else an empty text.
QString InstalledFaceFor(const QString& face);

// Tells Qt's own font matching the same substitutes, so widgets that name these faces get them as well.
// Called once by the application object; safe to call again.
void InstallFaceSubstitutes();

} // namespace platform
