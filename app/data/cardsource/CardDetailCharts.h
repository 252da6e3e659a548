#pragma once
// The card source's detail charts: the bands of the current day in the time window, the flow strip, the date
// header, and the cursor readout that maps the mouse over the band last drawn to a time and the day's values
// there.
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "app/data/cardsource/OpenCardSet.h"
#include "app/data/drawing/CardFlowStrip.h"
#include "app/data/model/DetailRecordSearch.h"
#include "app/data/sourcehost/CursorReadout.h"

namespace platform {
class DrawContext;
}

class CardDayList;
class CardIdentity;
class ISourceHost;

class CardDetailCharts
{
public:
    CardDetailCharts(const OpenCardSet& set, ISourceHost& host, CardIdentity& identity, CardDayList& dayList);

    // A newly opened file: the readout is emptied and no session's records are kept.
    void Reset()
    {
        ClearCursorReadout();
        m_digest.reset();
    }

    bool UpdateCursorReadout(int x, int y, int channel);
    bool DrawWaveform(int startMinute, platform::DrawContext* dc, int x, int y, int cx, int cy);
    void GetUsageTimeRange(int* startMinute, int* lengthMinutes);
    void SetTimeWindow(int startHour, int hours);
    bool DrawLeakChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                       int reserved, bool forPrint);
    bool DrawPressureChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                           int reserved, bool forPrint);
    bool DrawSnoreChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                        int reserved, bool forPrint);
    bool DrawApneaChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                        int reserved, bool forPrint);
    bool DrawSpO2Chart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                       int reserved, bool forPrint);
    bool DrawFlowChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                       int reserved, bool forPrint);
    bool DrawTidalVolumeChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                              int reserved, bool forPrint);
    bool DrawRespRateChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                           int reserved, bool forPrint);
    bool DrawPulseRateChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                            int reserved, bool forPrint);
    void DrawDateHeader(platform::DrawContext* dc);
    void DrawCursorTimeText(platform::DrawContext* dc, int x, int y);
    int CalcDayMinutes();

    // The band a chart or the daily report last drew: where the cursor readout maps the mouse from.
    void StorePlotBand(int x, int width);

    // The time window of the detail charts: whole hours of the therapy day from its start hour (0 = 12:00).
    int WindowStartHour() const { return m_windowStartHour; }
    int WindowHours() const { return m_windowHours; }

private:
    // The session of the current day with the digests of its detail records (DetailRecords::OfDigests).
    struct SessionDetail
    {
        VelkData::_IndexItem item;
        VelkData::DetailRecords records;
        quillon::DateTime origin;  // 12:00 of the session's therapy day
    };
    // The session the digests were read for (id, first and end offset), the digests of its detail records and
    // the flow strip's scale over all of them, taken in the same pass through the detail file.
    using SessionKey = std::tuple<uint16_t, uint32_t, uint32_t>;
    struct SessionDigest
    {
        SessionKey key;
        std::vector<uint8_t> digests;
        VelkData::FlowScale flowScale;
    };
    // The values of one detail record that the cursor readout shows.
    struct DetailValues
    {
        uint16_t spo2 = 0;
        uint16_t tidalVolume = 0;
        uint16_t respRate = 0;
        uint16_t pulseRate = 0;
    };

    // The dotted hour lines inside a band and the clock-hour labels above it.
    void DrawHourGrid(platform::DrawContext* dc, int x, int cx, int top, int height);
    void DrawHourLabels(platform::DrawContext* dc, int x, int cx, int top);
    bool HasTwoPressures();
    int BilevelFullScale();
    int GetDaySnoreAtMinute(OpenCardSet::DayRecord day, int minute);
    int GetDayLeakAtMinute(OpenCardSet::DayRecord day, int minute);
    // The current day's session with its detail records' digests, read once a session; nothing when they
    // cannot be read.
    std::optional<SessionDetail> CurrentSessionDetail();
    // The whole records [first, end) of the session (fewer when they cannot be read), valid until the next call.
    VelkData::DetailRecords WholeRecords(const VelkData::_IndexItem& session, size_t first, size_t end);
    bool FindDetailRecordAt(const quillon::DateTime& moment, DetailValues& values);
    void DrawDetailBand(platform::DrawContext* dc, int x, int cx, int bandTop, int bandHeight, bool forPrint,
                        int channel);
    void ClearCursorReadout();
    // Empties the cursor readout when another day has become the current one since it was written.
    void ForgetReadoutOfOtherDay();

    const OpenCardSet& m_set;
    ISourceHost& m_host;
    CardIdentity& m_identity;
    CardDayList& m_dayList;

    int m_plotX = 0;
    int m_plotWidth = 0;
    int m_windowStartHour = 0;
    int m_windowHours = 0;
    int m_readoutDay = -1;  // the current day when the cursor readout was last written or emptied
    CursorReadout m_readout;
    // The detail file does not change while it is open: a session's records are read once.
    std::optional<SessionDigest> m_digest;
};
