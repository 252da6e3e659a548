// The archive source's life cycle: opening the file, and the deletion marks written into it.
#include "app/data/archivesource/CDataIO.h"

#include <algorithm>

#include "app/data/archive/ArchiveMarkWriter.h"
#include "app/data/archive/ArchiveReader.h"
#include "platform/text/TypedFormat.h"

CDataIO::CDataIO(ISourceHost& host, std::unique_ptr<DeviceMemory::IDeviceMemory> device)
    : m_host(host), m_device(std::move(device))
{
}

CDataIO::~CDataIO() = default;

bool CDataIO::Open(const QString& path)
{
    m_data.Forget();
    // A new file never shows the values of the previous one under the cursor.
    m_data.readout = {};
    m_host.CursorReadoutChanged(m_data.readout);

    Archive::ArchiveOpenOptions options;
    options.selectFrom = m_host.SelectFrom().toQDate();
    options.selectTo = m_host.SelectTo().toQDate();
    options.hideDeleted = m_host.DropDeletedDays();
    options.compliantOnly = m_data.compliantOnly;
    options.device = m_device.get();
    IProgress& progress = m_host.Progress();
    progress.Show();
    const Archive::ArchiveOpenResult result = Archive::OpenArchive(path, options, m_data.days, &progress);
    progress.Hide();

    OpenOutcome outcome;
    switch (result.error) {
    case Archive::OpenError::NotAnArchive:
        m_host.Notify("FileError");
        m_host.OpenFinished(outcome);
        return false;
    case Archive::OpenError::CannotOpen:
    case Archive::OpenError::UpgradeFailed:
        outcome.caption = m_host.LanguageText("NotOpenFileTip");
        outcome.message = result.message;
        m_host.OpenFinished(outcome);
        return false;
    case Archive::OpenError::None:
        break;
    }

    const Archive::ArchiveContents& contents = result.contents;
    m_data.header = contents.header;
    m_data.patient = contents.patientBlock;
    m_data.device = contents.DeviceRecord();
    m_data.runningDayDate = contents.runningDayDate;
    m_data.detailOffset = contents.detailBlock;
    m_data.detailDate = contents.detailDate;
    m_data.lacksData = contents.missing.Any();
    m_data.open = true;

    outcome.status = OpenStatus::Opened;
    if (!contents.keptCopy.isEmpty()) {
        // The file was written anew; the user learns where the file as it was is kept.
        outcome.message = platform::FormatText(m_host.LanguageText("UpgradeKept"), {contents.keptCopy});
        outcome.caption = m_host.LanguageText("pTip");
    }
    outcome.selectFrom = m_host.SelectFrom();
    outcome.dataFirstDay = quillon::DateTime::fromQDate(contents.days.firstDay);
    outcome.dataLastDay = quillon::DateTime::fromQDate(contents.days.lastDay);
    outcome.missing = contents.missing;
    // Only a file of a bilevel-capable device type says whether its data are bilevel.
    if (contents.hasDevice && contents.DeviceType() == Archive::kBilevelDeviceType)
        outcome.bilevel = contents.IsBilevel();
    m_host.OpenFinished(outcome);
    return true;
}

void CDataIO::Close() {}

int CDataIO::DeleteSelectedDays(bool remove, const QString& path)
{
    if (m_data.days.SelectedCount() == 0)
        return 0;
    if (m_data.lacksData) {
        m_host.Notify("FileError");
        return 0;
    }
    Archive::ArchiveMarkWriter file(path);
    if (!file.IsOpen()) {
        // The marks could not be kept: nothing is marked, and the user learns why.
        m_host.Notify("NotOpenFileTip");
        return 0;
    }
    const int marked = m_data.days.DeleteSelected(&file);
    // A day whose mark did not reach the file stays selected and not deleted.
    if (m_selection.HasDeletableSelection())
        m_host.Notify("FileError");
    if (!remove || marked == 0)
        return marked;
    const int firstRow = m_data.days.FirstVisibleRow();
    if (Open(path)) {
        const int count = m_data.days.DayCount();
        m_data.days.SetFirstVisibleRow(std::clamp(firstRow, 0, std::max(count - 1, 0)));
    }
    return marked;
}

bool CDataIO::RestoreDay(int day, const QString& path)
{
    if (m_data.lacksData) {
        m_host.Notify("FileError");
        return false;
    }
    Archive::ArchiveMarkWriter file(path);
    if (m_data.days.Restore(day, file.IsOpen() ? &file : nullptr))
        return true;
    // A mark that did not reach the file leaves the day deleted.
    if (m_selection.IsDayDeleted(day))
        m_host.Notify("FileError");
    return false;
}

bool CDataIO::RestoreAllDays(const QString& path)
{
    if (m_data.lacksData) {
        m_host.Notify("FileError");
        return false;
    }
    Archive::ArchiveMarkWriter file(path);
    if (!file.IsOpen()) {
        m_host.Notify("NotOpenFileTip");
        return false;
    }
    bool every = true;
    for (int day = 0; day < m_data.days.DayCount(); ++day)
        every = m_data.days.Restore(day, &file) && every;
    // A mark that did not reach the file leaves its day deleted.
    if (m_selection.HasDeletedDays())
        m_host.Notify("FileError");
    return every;
}
