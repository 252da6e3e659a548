// The colour scale of the pressure bars: 26 cells indexed by pressure in whole units, black until the daily
// view stores its colours. An index outside 0..25 reads the nearest cell, as callers can pass a pressure
// step beyond the table.
#pragma once

#include "app/charts/CColorCell.h"

#include <array>

class PressureColorScale {
public:
    static constexpr int cellCount = 26;

    CColorCell& operator[](int index) { return m_cells[clamped(index)]; }
    const CColorCell& operator[](int index) const { return m_cells[clamped(index)]; }
    static constexpr int size() { return cellCount; }

private:
    static size_t clamped(int index) { return size_t(index < 0 ? 0 : index >= cellCount ? cellCount - 1 : index); }

    std::array<CColorCell, cellCount> m_cells{};
};

extern PressureColorScale gPressureColorScale;
