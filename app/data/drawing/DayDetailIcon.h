#pragma once
// The day list's mark of a day with detail data: a 16 x 16 picture of a yellow waveform trace on a green oval,
// transparent around the oval.
#include <QImage>

const QImage& DayDetailIcon();
