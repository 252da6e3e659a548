// The face the program's widgets (menus, dialogs, message boxes) draw in, and the width a window needs for its
// title to show whole.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Makes `face` (or its installed stand-in of the same metrics) the face of every widget, at the size the
// widgets have; a face with neither installed leaves the widgets as they are. Called whenever the language
// is loaded or switched, with the language's "SystemFont".
void UseWidgetFace(const QString& face);

// The width at which a window's title is not cut: window managers draw it in a bold and often larger face,
// beside their caption buttons.
int TitleWidth(const QString& title, QFont font);

} // namespace platform
