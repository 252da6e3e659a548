#pragma once
// A card source over a written card set with the cursor readout kept by the test's host and one day made the
// current one, a device the charts treat as wide, and the lines a pen drew.
#include <array>

#include "platform/draw/RecordingContext.h"
#include "tests/app/data/source/CardSourceFixture.h"
#include "tests/support/cardgen_dayblocks.h"

namespace charttest {

// A device that the charts treat as wide (captions and hour labels of the detail bands).
inline cardgen::DeviceFields WideDevice(uint8_t type = 0x80)
{
    cardgen::DeviceFields device;
    device.serial = "0812A3456";
    device.type = type;
    return device;
}

class ChartSourceTest : public sourcetest::CardSourceTest
{
protected:
    // Writes and opens the set and makes the day at this index of the list the current one.
    void OpenAtDay(const cardgen::CardSet& set, int day = 0)
    {
        m_userPath = set.write(Folder());
        m_source = std::make_unique<CDataIOShell>(m_host);
        ASSERT_TRUE(m_source->Open(UserPath()));
        ASSERT_TRUE(m_source->SelectDayAtRow(day));
    }

    std::array<QString, 8> Readout() const
    {
        const CursorReadout& r = m_host.readout;
        return {r.pressure, r.leak, r.snore, r.time, r.spo2, r.tidalVolume, r.respRate, r.pulseRate};
    }
};

// The lines drawn with a pen: the MoveTo and LineTo calls after the pen's n-th selection, up to the next
// selection of any pen; a polyline counts as a move to its first point and lines to the others.
inline QStringList CurveCalls(const platform::RecordingContext& dc, const platform::Pen& pen, int occurrence = 0)
{
    const QString selected = QStringLiteral("SelectObject(%1)").arg(platform::RecordingContext::describe(pen));
    QStringList result;
    bool inside = false;
    for (const auto& entry : dc.entries()) {
        if (entry.call.startsWith(QStringLiteral("SelectObject(Pen("))) {
            if (inside)
                break;
            inside = entry.call == selected && occurrence-- == 0;
        } else if (inside && (entry.call.startsWith(QStringLiteral("MoveTo(")) ||
                              entry.call.startsWith(QStringLiteral("LineTo(")))) {
            result.append(entry.call);
        } else if (inside && entry.call.startsWith(QStringLiteral("Polyline("))) {
            const QString points = entry.call.mid(10, entry.call.size() - 12);  // "(x,y),(x,y)"
            const QStringList each = points.split(QStringLiteral("),("));
            for (int i = 0; i < each.size(); ++i)
                result.append((i == 0 ? QStringLiteral("MoveTo(") : QStringLiteral("LineTo(")) + each[i] + u')');
        }
    }
    return result;
}

}  // namespace charttest
