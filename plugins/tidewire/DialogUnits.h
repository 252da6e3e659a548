#pragma once
// Dialog units to pixels (a horizontal unit is 1.5 pixels, a vertical unit 1.625 pixels), and placing a
// dialog in the middle of the screen or of the program's window.
class QWidget;

namespace tidewire {

void centreOnScreen(QWidget& dialog);
// The dialog's middle on the middle of `window`'s frame, kept inside the available area of the window's screen;
// without a window, in the middle of the screen.
void centreOver(QWidget& dialog, const QWidget* window);

constexpr int dialogUnitsX(int units)
{
    return units * 3 / 2;
}

constexpr int dialogUnitsY(int units)
{
    return units * 13 / 8;
}

}  // namespace tidewire
