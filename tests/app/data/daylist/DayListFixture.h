#pragma once
// A card source opened with the day list's drawing context (colour cells that tell their index apart, the value
// columns' layout) over a written card set.
#include <algorithm>
#include <memory>

#include "tests/app/data/source/CardSourceFixture.h"
#include "platform/draw/GdiTypes.h"
#include "tests/support/cardgen_dayblocks.h"

namespace daylisttest {

class DayListTest : public sourcetest::CardSourceTest
{
protected:
    bool OpenList(const cardgen::CardSet& set)
    {
        m_userPath = set.write(Folder());
        return ReopenList();
    }

    // A new source on the files as they are now.
    bool ReopenList()
    {
        m_host.pressureColor = [](int cell) {
            return platform::RGB(static_cast<uint8_t>(std::clamp(cell, 0, 25)), 100, 200);
        };
        m_host.dayListColumns = {420, 7};
        m_source = std::make_unique<CDataIOShell>(m_host);
        return m_source->Open(UserPath());
    }
};

}  // namespace daylisttest
