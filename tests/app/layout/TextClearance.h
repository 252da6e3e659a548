// The check that texts keep clear of the lines and fills drawn around them: of frames and panel borders, of a
// band's edges, of a row of ticks and of a legend's colour squares.
#pragma once

#include "tests/app/layout/DetailSurfaces.h"

#include <QStringList>

using Marks = std::vector<platform::RecordingContext::Mark>;

// The texts with less than `clearance` blank pixels (device pixels; dots on paper) between their ink and a frame
// (the outline of a rectangle, a round rectangle or a frame), an edge of a solid fill (a band, a colour square) or,
// for a slanted text, a level line or a short upright one (the axis it hangs under and its tick row): every ink pixel keeps
// that many pixels, across, down and diagonally, from every pixel of a frame's or a line's edge and from the
// outermost pixels of a fill, inside the fill or outside it (a band behind a text reaches that far past its ink
// all round). A line or fill in the colour of what it lies on
// (the last fill drawn before it that holds it whole, else the white surface) shows no edge and is left out.
QStringList LineTouchFaults(const TextBoxes& texts, const Marks& marks, int clearance);

// On paper, where the printer's face may ink a glyph to the end of its advance: the level texts whose advance
// (across) and ink (down) come nearer than `clearance` dots to a frame or a fill's edge that shows, other than
// one the text's box lies across (a band or cell behind it).
QStringList AdvanceTouchFaults(const TextBoxes& texts, const Marks& marks, int clearance);
