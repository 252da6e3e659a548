// The detail view's screen and its printed day report drawn for the layout test, apart from the daily report's
// sources as the two printed layouts name their constants alike.
#pragma once

#include "platform/draw/RecordingContext.h"

#include <QRect>

#include <string>
#include <vector>

class CIDataIO;

using TextBoxes = std::vector<platform::RecordingContext::TextBox>;

// The views' client area on a 1024 x 768 screen, under the main window's menu bar and toolbar.
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 706;

struct DrawnSurface {
    std::string name;
    QRect area;
    TextBoxes texts;
    std::vector<QRect> panels;
};

// The panels and frames of a screen drawing: its round rectangles and the rectangles of at least 100 x 100
// (smaller ones are bars and marks).
std::vector<QRect> Panels(const platform::RecordingContext& dc);

// The current day of `source` on the detail view's screen (the client area).
DrawnSurface DetailScreenSurface(CIDataIO& source);

// The current day of `source` on the detail view's screen (the client area) and on each page of its printed
// report on A4 in portrait and in landscape.
std::vector<DrawnSurface> DetailSurfaces(CIDataIO& source);
