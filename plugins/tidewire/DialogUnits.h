#pragma once
// Dialog units to pixels (a horizontal unit is 1.5 pixels, a vertical unit 1.625 pixels), and placing a
// dialog in the middle of the screen.
class QWidget;

namespace tidewire {

void centreOnScreen(QWidget& dialog);

constexpr int dialogUnitsX(int units)
{
    return units * 3 / 2;
}

constexpr int dialogUnitsY(int units)
{
    return units * 13 / 8;
}

}  // namespace tidewire
