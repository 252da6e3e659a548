// Where the values over a chart's bars stand, all of them in one orientation. Each bar's values (a box for them
// all) stand over their own bar: their middle over its figure and over no other bar's front face, nearer the
// middle of its front than of any other bar's by a gap at least, at their place
// just over it, moved in sideways where they would reach out of the room for values (never so far that their
// middle leaves their own bar), moved aside a gap clear of the figures of other bars beside them where such a move
// within the room keeps their middle so, and only else raised over the figures that stand in their way, a gap
// clear of them: a short bar's value stays just over its bar beside a taller neighbour. A value that meets a value placed before crowds the chart; one that
// would rise out of the room's top lacks height. A bar without values (an empty box) places none and stays where
// it is. Each value is compared with its neighbours only, so placing costs in proportion to the number of bars.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

namespace valueplacement {

// One bar: its figure (the boxes it is drawn with, their faces included), the box of its values at their place
// just over it, the blank along the right of that box beside their digits (the descent of upright values),
// which keeps them clear of the figures there as the blank under lying digits does, and how far its side and top
// faces reach right of its front face (the figure's left part). Bars are given from left to right, all of one
// width.
struct Bar {
    QRect figure;
    QRect values;
    int blankRight = 0;
    int depth = 0;
};

enum class Outcome {
    Placed,   // every value stands over its bar, clear of the others
    TooHigh,  // every value is clear of the others, but some would have to rise out of the room
    Crowded,  // some value meets the value of another bar
};

struct Placement {
    Outcome outcome = Outcome::Placed;
    std::vector<QPoint> moves;  // for each bar, how far its values move from their place just over it
};

Placement Place(const QRect& room, int gap, const std::vector<Bar>& bars);

}  // namespace valueplacement
