#pragma once
// The plug-in's toolbar images, drawn in code: one 35 x 35 tile per item as the host cuts them, side by side
// in item order (archive, open archive, patient, device clock, clock setting, download, register).
#include <QImage>

namespace tidewire {

inline constexpr int kToolbarImageSize = 35;

QImage DrawToolbarStrip();

}  // namespace tidewire
