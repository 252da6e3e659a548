#pragma once
// The plug-in's toolbar strip: one 35 x 35 tile (an envelope) for its first item.
#include <QImage>

namespace email {

QImage EmailToolbarImage();

}  // namespace email
