#pragma once
// The plug-in's toolbar images, drawn in code: one 45 x 45 image per item, side by side in item order
// (archive, open archive, patient, device clock, clock setting, download, register).
#include <QImage>

namespace tidewire {

inline constexpr int kToolbarImageSize = 45;

QImage DrawToolbarStrip();

}  // namespace tidewire
