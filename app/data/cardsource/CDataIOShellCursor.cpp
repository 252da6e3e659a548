// The cursor readout of the detail view: the time under the mouse and the day's values there, written into
// the program's eight readout texts; and the current day's session detail records it reads them from.
#include "app/data/cardsource/CDataIOShellDetail.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/UsrFileLayout.h"

using namespace VelkData;
using DayRecord = VelkFile::CVelkUsrFile::DayRecord;

namespace {

// A detail field holding 0xFFFF gives empty text; any other value gives its decimal number.
QString DetailText(uint16_t value)
{
    return value == 0xFFFF ? QString() : QString::number(value);
}

// A readout text the context left null is skipped, so a context can take only some of the eight
// texts.
void Set(QString* text, const QString& value)
{
    if (text)
        *text = value;
}

// The value of the first series entry (start minute u16, value, minutes) that covers the minute; 0 when none.
int SeriesValueAt(std::span<const uint8_t> block, int minute)
{
    // The block is read as items of kSeriesItemSize bytes. Example: an entry starting at minute
    // 100 with value 40 and length 30 gives 40 for minute 120, but not for minute 130.
    const DayBlockItems series{block, kSeriesItemSize};
    for (size_t i = 0; i < series.count(); ++i) {
        const auto entry = series.item(i);
        const int start = SeriesStartMinute(entry);
        // Entries are taken to be in ascending start order. The first entry starting after the
        // minute ends the search with 0.
        if (start > minute)
            break;
        if (minute < start + entry[3])
            return entry[2];
    }
    return 0;
}

}  // namespace

// Snore comes from the day's kBlockLevels series and leak from its kBlockLeak series. A minute no
// entry covers reads as 0.
int CDataIOShell::GetDaySnoreAtMinute(DayRecord day, int minute)
{
    return SeriesValueAt(m_files.UserFile().DayBlock(day, kBlockLevels), minute);
}

int CDataIOShell::GetDayLeakAtMinute(DayRecord day, int minute)
{
    return SeriesValueAt(m_files.UserFile().DayBlock(day, kBlockLeak), minute);
}

// The current day's session must fit inside the detail file, hold at least one record and be
// mapped before a pointer to its records is taken. Any failed step gives nullopt.
std::optional<CDataIOShell::SessionDetail> CDataIOShell::CurrentSessionDetail()
{
    const auto day = CurrentDay();
    if (!day)
        return std::nullopt;
    const auto session = SessionOfDay(DayDate(*day));
    VelkFile::CVelkBpdFile& detail = m_files.DetailFile();
    // An end offset past the file size means the session's records are not all in the file.
    if (!session || !detail.IsOpen() || detail.GetSize() < session->EndOffset())
        return std::nullopt;
    const int64_t count = detail.CountRecords(session->FirstOffset(), session->EndOffset());
    if (count <= 0 || !detail.MapRange(session->FirstOffset(), session->EndOffset()))
        return std::nullopt;
    const uint8_t* first = detail.PointerAt(session->FirstOffset(), uint64_t(count) * kDetailRecordSize);
    const quillon::DateTime therapyDay = SessionTherapyDay(*session);
    if (!first || !therapyDay.isValid())
        return std::nullopt;
    // The therapy day is reduced to its year, month and day, with 12 as the next field.
    return SessionDetail{*session, DetailRecords(first, static_cast<size_t>(count)),
                         quillon::DateTime(therapyDay.year(), therapyDay.month(), therapyDay.day(), 12)};
}

// lowerBound gives the first record at or after the mouse time. Index 0 and the end index are both
// rejected, as is a record of another session.
bool CDataIOShell::FindDetailRecordAt(const quillon::DateTime& moment, DetailValues& values)
{
    const auto session = CurrentSessionDetail();
    if (!session)
        return false;
    const DetailRecords& records = session->records;
    const size_t found = records.lowerBound(moment);
    if (found == records.count() || found == 0 || !records.belongsTo(found, session->item.SessionId()))
        return false;
    // The nearest later record is far enough from the mouse time to count as the value there only within a
    // tolerance that grows with the window (7 s for one hour, 86 s for twelve).
    if (records.seconds(found) - MomentSeconds(moment) >= int64_t{m_windowHours} * 36 / 5)
        return false;
    values.spo2 = records.field(found, kDetailSpO2Offset);
    values.tidalVolume = records.field(found, kDetailTidalVolumeOffset);
    values.respRate = records.field(found, kDetailRespRateOffset);
    values.pulseRate = records.field(found, kDetailPulseRateOffset);
    return true;
}

// The answer is false only when no file is open. In every other case it is true, even when nothing
// was written. The y argument is not used.
bool CDataIOShell::UpdateCursorReadout(int x, int, int channel)
{
    if (!m_opened)
        return false;
    // Texts left from another day are emptied before any new text is written.
    ForgetReadoutOfOtherDay();
    const auto day = CurrentDay();
    if (!day || m_windowHours <= 0 || m_plotX <= 0 || m_plotWidth <= 0)
        return true;
    const int64_t start = m_windowStartHour;
    const int64_t hours = m_windowHours;
    const int64_t offset = int64_t{x} - m_plotX;
    // Example: with x 400, plot left 100, width 600, a 12-hour window and start hour 0, the offset
    // is 300. That gives 300 * 12 * 60 / 600 = 360 minutes, which is hour 6, minute 0.
    const int64_t minuteOfDay = offset * hours * 60 / m_plotWidth + start * 60;

    int64_t hour = minuteOfDay / 60;
    // A mouse left of the plot gives a negative offset, and so a negative remainder. The minute is
    // clamped to 0.
    int64_t minute = std::max<int64_t>(minuteOfDay % 60, 0);
    // Past the window's end the hour is kept, but the minute is set to 0.
    if (hour >= start + hours)
        minute = 0;
    if (hour < start) {
        hour = start;
        minute = 0;
    }
    // Chart hours count from noon: hour 6 becomes clock hour 18, and hour 14 becomes clock hour 2.
    const int64_t clockHour = hour < 12 ? hour + 12 : hour - 12;
    Set(m_context.cursorTimeText, ClockText(static_cast<int>(clockHour), static_cast<int>(minute)));

    // The pressure, snore and leak look-ups use the unclamped minute. A minute outside the day's
    // series reads as 0.
    const int dayMinute = static_cast<int>(minuteOfDay);
    switch (channel) {
    case 1: {
        const int pressure = GetDayPressureAtMinute(*day, dayMinute);
        QString text = HalfUnitsText(pressure);
        const uint8_t support = DayByte(*day, kDayPressureSupportOffset);
        // A second pressure (pressure plus support) is shown only on two-pressure devices, when
        // support is recorded and the pressure is not 0.
        if (HasTwoPressures() && support != kNoByteValue && pressure != 0)
            text += QLatin1Char('/') + HalfUnitsText(pressure + support);
        Set(m_context.cursorPressureText, text);
        break;
    }
    case 2:
        Set(m_context.cursorSnoreText, QString::asprintf("%d%%", GetDaySnoreAtMinute(*day, dayMinute)));
        break;
    case 3:
        Set(m_context.cursorLeakText, QString::number(GetDayLeakAtMinute(*day, dayMinute)));
        break;
    default:
        break;
    }

    // Seconds come from the same offset at second resolution. Offset 301 in the example gives 301
    // * 12 * 3600 / 600 = 21672, and 21672 % 60 = 12.
    const int64_t second = (offset * hours * 3600 / m_plotWidth) % 60;
    // Clock hours before 12 fall after midnight, so the moment moves to the next calendar day.
    const quillon::DateTime moment = PackedDateToDate(DayDate(*day))
                                         .addDays(clockHour < 12 ? 1 : 0)
                                         .addSeconds(clockHour * 3600 + minute * 60 + second);
    DetailValues values;
    const bool found = moment.isValid() && FindDetailRecordAt(moment, values);
    // When no record is found, all four detail texts are emptied, so old values never stay on
    // screen.
    Set(m_context.cursorSpO2Text, found ? DetailText(values.spo2) : QString());
    Set(m_context.cursorTidalVolumeText, found ? DetailText(values.tidalVolume) : QString());
    Set(m_context.cursorRespRateText, found ? DetailText(values.respRate) : QString());
    Set(m_context.cursorPulseRateText, found ? DetailText(values.pulseRate) : QString());
    return true;
}

void CDataIOShell::ClearCursorReadout()
{
    for (QString* text : {m_context.cursorPressureText, m_context.cursorLeakText, m_context.cursorSnoreText,
                          m_context.cursorTimeText, m_context.cursorSpO2Text, m_context.cursorTidalVolumeText,
                          m_context.cursorRespRateText, m_context.cursorPulseRateText})
        Set(text, QString());
    // Recording the day lets ForgetReadoutOfOtherDay skip clearing until the current day changes.
    m_readoutDay = m_currentDay;
}

void CDataIOShell::ForgetReadoutOfOtherDay()
{
    if (m_readoutDay != m_currentDay)
        ClearCursorReadout();
}
