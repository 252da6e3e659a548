/*
 * Opens and closes the card file set for the host. Open shows progress over five steps, opens the
 * set through OpenCardFiles and hands the outcome to the host. OpenCardFiles first closes the
 * previous set and clears the settings copy, day list and chart readout, so nothing still points
 * into the old files. On success it loads the settings copy from the user file and fills the
 * outcome with the data window, bilevel flag and missing data. A failed open or a thrown error
 * leaves the outcome unopened.
 */
#include "app/data/cardsource/CDataIOShell.h"

#include <exception>

#include "NotSupported.h"

namespace {

constexpr int kLoadingSteps = 5;

const quillon::DateTime kEarliestDay(2000, 1, 1);

}  // namespace

CDataIOShell::CDataIOShell(ISourceHost& host) : m_host(host)
{
    // Each callback asks the host when the reader calls it, not at construction, so the answers
    // follow the host's current state.
    VelkFile::UsrFileContext context;
    context.notifier = &m_notifier;
    context.dropDeletedDays = [this] { return m_host.DropDeletedDays(); };
    context.backupCopy = [this] { return m_host.CurrentBackupCopy(); };
    context.currentModelFamily = [this] { return m_host.CurrentModelFamily(); };
    m_set.SetContext(std::move(context));
}

CDataIOShell::~CDataIOShell() = default;

bool CDataIOShell::Open(const QString& path)
{
    IProgress& progress = m_host.Progress();
    progress.Show();
    progress.SetRange(kLoadingSteps);
    const OpenOutcome outcome = OpenCardFiles(path);
    progress.Hide();
    m_host.OpenFinished(outcome);
    return outcome.opened();
}

OpenOutcome CDataIOShell::OpenCardFiles(const QString& path)
{
    m_set.Close();
    m_settings.Clear();
    m_dayList.Reset();
    // A new file never shows the values of the previous one under the cursor.
    m_charts.Reset();
    OpenOutcome outcome;
    // Days before 2000 cannot be stored: the window starts no earlier.
    outcome.selectFrom = std::max(m_host.SelectFrom(), kEarliestDay);
    try {
        // A plain false leaves the outcome's default status and no message.
        if (!m_set.Open(path, outcome.selectFrom, m_host.SelectTo(), m_compliantDaysOnly != 0, m_host.Progress()))
            return outcome;
    } catch (const quillon::FileNotFound& error) {
        outcome.status = OpenStatus::FileNotFound;
        outcome.message = QString::fromStdString(error.what());
        return outcome;
    } catch (const std::exception& error) {
        outcome.message = QString::fromStdString(error.what());
        return outcome;
    }
    VelkFile::CVelkUsrFile& user = m_set.Files().UserFile();
    // Without a settings record the copy stays cleared.
    if (const uint8_t* settings = user.GetSettings())
        m_settings.Load(std::span<const uint8_t, VelkData::kTherapySettingsSize>(settings,
                                                                                 VelkData::kTherapySettingsSize));
    m_dayList.Reset();
    outcome.status = OpenStatus::Opened;
    outcome.dataFirstDay = user.DataFirstDay();
    outcome.dataLastDay = user.DataLastDay();
    outcome.bilevel = user.IsBilevel();
    outcome.missing = m_set.Missing();
    return outcome;
}

void CDataIOShell::Close()
{
    m_set.Close();
    m_settings.Clear();
}

int CDataIOShell::IsCompliantDaysOnly()
{
    return m_compliantDaysOnly;
}

void CDataIOShell::SetCompliantDaysOnly(bool compliantOnly)
{
    m_compliantDaysOnly = compliantOnly ? 1 : 0;
}

int CDataIOShell::IsSDCard()
{
    return 1;
}

int CDataIOShell::GetTopDayIndex()
{
    return m_dayList.TopDayIndex();
}

bool CDataIOShell::DrawDayList(platform::DrawContext* dc, int x, int y, int width, int barHeight, int rowPitch,
                               int firstDay, int rowCount, bool showValues, int valuesX, bool printing)
{
    if (!m_set.IsOpen())
        return false;
    // When printing, the statistics summary is drawn first, at the list's origin.
    if (printing)
        m_reports.DrawStatisticsSummary(dc, x, y, width);
    return m_dayList.DrawDayList(dc, x, y, width, barHeight, rowPitch, firstDay, rowCount, showValues, valuesX,
                                 printing);
}
