#include "app/data/cardsource/CDataIOShell.h"

#include <exception>

#include "app/data/model/CardDayRecord.h"
#include "app/data/cardfiles/SessionStatistics.h"
#include "app/data/model/TherapyDays.h"
#include "platform/bytes/ByteFields.h"

namespace {

constexpr int kLoadingSteps = 5;
constexpr size_t kDayChecksumOffset = 63;

const quillon::DateTime kEarliestDay(2000, 1, 1);
const quillon::DateTime kLatestDay(2127, 12, 31, 23, 59, 59);  // the last day a packed date can hold

// A short day record carries no checksum; a long one ends with the 8-bit sum of its other bytes.
bool DayRecordChecks(VelkFile::CVelkUsrFile::DayRecord day)
{
    const platform::ByteReader record(day.data(), day.size());
    if (record.le16(VelkData::kDayBlockListAtOffset) == VelkData::kShortDayForm)
        return true;
    if (!record.contains(kDayChecksumOffset, 1))
        return false;
    uint8_t sum = 0;
    for (size_t i = 0; i < kDayChecksumOffset; ++i)
        sum = static_cast<uint8_t>(sum + day[i]);
    return sum == day[kDayChecksumOffset];
}

}  // namespace

CDataIOShell::CDataIOShell(CardSourceContext context) : m_context(std::move(context))
{
    m_files.SetContext(m_context.userFile);
}

CDataIOShell::~CDataIOShell()
{
    m_files.Close();
}

bool CDataIOShell::Open(const QString& path)
{
    if (m_context.progress) {
        m_context.progress->Show();
        m_context.progress->SetRange(kLoadingSteps);
    }
    try {
        m_opened = OpenFiles(path) ? 1 : 0;
    } catch (const std::exception& error) {
        if (m_context.reportError)
            m_context.reportError(QString::fromStdString(error.what()));
        m_opened = 0;
    }
    if (!m_opened) {
        // Nothing of a file that failed stays open or referenced.
        m_files.Close();
        ClearLists();
    }
    if (m_context.progress)
        m_context.progress->Hide();
    return m_opened != 0;
}

bool CDataIOShell::OpenFiles(const QString& path)
{
    m_files.Close();
    ClearLists();
    // A new file never shows the values of the previous one under the cursor.
    ClearCursorReadout();
    m_visibleRows = -1;
    ShowProgress(1);
    if (!m_files.Open(path))
        return false;
    ShowProgress(3);
    if (const uint8_t* settings = m_files.UserFile().GetSettings())
        m_settings.Load(std::span<const uint8_t, VelkData::kTherapySettingsSize>(settings, VelkData::kTherapySettingsSize));
    PublishDataWindows();
    ReadDays();
    if (m_compliantDaysOnly)
        DropNonCompliantDays();
    m_selected.assign(m_days.size(), false);
    CheckOwnValues();
    ReadSessions();
    ShowProgress(5);
    return true;
}

void CDataIOShell::ShowProgress(int step)
{
    if (m_context.progress)
        m_context.progress->SetPos(step);
}

void CDataIOShell::ClearLists()
{
    m_days.clear();
    m_selected.clear();
    m_ownValues.clear();
    m_sessions.clear();
    m_sessionMap.clear();
    m_settings.Clear();
}

void CDataIOShell::PublishDataWindows()
{
    const VelkFile::CVelkUsrFile& user = m_files.UserFile();
    for (quillon::DateTime* first : {m_context.dataFirstDay, m_context.showFrom}) {
        if (first)
            *first = user.DataFirstDay();
    }
    for (quillon::DateTime* last : {m_context.dataLastDay, m_context.showTo}) {
        if (last)
            *last = user.DataLastDay();
    }
    if (m_context.periodIndex)
        *m_context.periodIndex = 0;
    if (m_context.isBilevel && user.IsBilevel())
        *m_context.isBilevel = *user.IsBilevel() ? 1 : 0;
}

void CDataIOShell::ReadDays()
{
    if (m_context.selectFrom && *m_context.selectFrom < kEarliestDay)
        *m_context.selectFrom = kEarliestDay;
    const quillon::DateTime from = m_context.selectFrom ? *m_context.selectFrom : kEarliestDay;
    const quillon::DateTime to = m_context.selectTo ? *m_context.selectTo : kLatestDay;
    m_files.UserFile().DaysOfRange(m_days, from, to);
}

void CDataIOShell::DropNonCompliantDays()
{
    // The last day is kept whatever its use: it may be the day still being recorded.
    for (int i = static_cast<int>(m_days.size()) - 2; i >= 0; --i) {
        const platform::ByteReader record(m_days[i].data(), m_days[i].size());
        if (record.le16(VelkData::kDayUseOffset).value_or(0) < kCompliantMinutes)
            m_days.erase(m_days.begin() + i);
    }
}

void CDataIOShell::CheckOwnValues()
{
    m_ownValues.assign(m_days.size(), false);
    for (size_t i = 0; i < m_days.size(); ++i)
        m_ownValues[i] = DayRecordChecks(m_days[i]);
}

void CDataIOShell::ReadSessions()
{
    if (m_days.empty() || !m_files.IndexFile().IsOpen())
        return;
    const quillon::DateTime from = m_context.selectFrom ? *m_context.selectFrom : kEarliestDay;
    const quillon::DateTime to = m_context.selectTo ? *m_context.selectTo : kLatestDay;
    m_files.SessionsOfDays(m_sessions, from, to);
    ShowProgress(4);
    m_sessionMap.reserve(m_sessions.size());
    // Sessions come in time order: a later session of a day replaces an earlier one.
    for (const VelkData::_IndexItem& session : m_sessions)
        m_sessionMap.insert_or_assign(VelkData::SessionTherapyPackedDate(session), session);
}

void CDataIOShell::Close()
{
    m_files.Close();
    ClearLists();
}

int CDataIOShell::IsCompliantDaysOnly()
{
    return m_compliantDaysOnly;
}

void CDataIOShell::SetCompliantDaysOnly(bool compliantOnly)
{
    m_compliantDaysOnly = compliantOnly ? 1 : 0;
}

std::optional<VelkData::_IndexItem> CDataIOShell::SessionOfDay(PackedDate day) const
{
    const auto found = m_sessionMap.find(day);
    if (found == m_sessionMap.end())
        return std::nullopt;
    return found->second;
}

bool CDataIOShell::ComputeSessionStats(const VelkData::_IndexItem& session)
{
    if (!VelkData::ComputeSessionStatistics(m_files.DetailFile(), session))
        return false;
    VelkFile::CVelkIdxFile& index = m_files.IndexFile();
    const int64_t record = index.FileOffsetOf(session);
    if (record >= 0)
        index.Flush(record + static_cast<int64_t>(VelkData::kStatsFlagsOffset), VelkData::kIndexStatisticsSize);
    return true;
}

bool CDataIOShell::SessionStatisticsAvailable(const VelkData::_IndexItem& session)
{
    return VelkData::SessionStatisticsComplete(session) || ComputeSessionStats(session);
}
