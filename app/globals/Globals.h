#pragma once
// The program-wide state that the shell, the data sources and the report views share. Everything here
// belongs to the user-interface thread; workers reach it only through the main frame's messages.
// `gpData` and `gIsSDCard` are exported by name from the program: other modules find `gpData` with
// dlsym and read the variable through its address at every use (every open replaces the source).
#include "LanguageMap.h"
#include "PackedDate.h"
#include "app/data/model/DateTime.h"
#include "app/data/model/MissingData.h"
#include "RootViewItem.h"
#include "SystemSettings.h"

#include <QPointer>
#include <QString>
#include <QTableWidget>

#include <cstdint>
#include <vector>

class CIDataIO;
class CLoadingData;

extern "C" {
extern CIDataIO* gpData;   // the open data source, or null
extern int32_t gIsSDCard;  // the open source is the memory-card source
}

extern LanguageMap gLanguageMap;  // copy of the host's language table; [] adds a missing key with ""
extern int32_t gLanguageId;       // the host's current language command
extern SystemSettings gSystemSettings;

// Date windows; each starts at the zero time of the system clock, 1970-01-01 00:00:00.
extern quillon::DateTime gSelectFrom;  // the selected window
extern quillon::DateTime gSelectTo;
extern quillon::DateTime gDataFirstDay;  // first and last day of the open data
extern quillon::DateTime gDataLastDay;
extern quillon::DateTime gShowFrom;  // the shown window
extern quillon::DateTime gShowTo;

extern int32_t gPeriodIndex;  // selected entry of the daily view's period list
extern QString gBackupSource;  // a file opened from a removable drive ...
extern QString gBackupPath;    // ... and its backup copy, refreshed after every write while set
extern CLoadingData* gLoadingDlg;
extern uint8_t gIsBilevel;  // the open data comes from a bilevel device
extern MissingData gOpenFileMissing;  // what the open file lacks (it was cut short); told when the user opens it
extern int gDayMinutes;     // the current day's therapy minutes (archive source)

// Which of its report pages the daily view shows: the group of pages and the page. An opened file starts at 0, 0.
extern int32_t gDailyPageGroup;
extern int32_t gDailyPage;

// The day list's value columns, set by the daily view when it draws their heads: their total width and number.
extern int gDailyPanelWidth;
extern int gDailyColumns;

// The cursor readout of the detail charts.
extern QString gCursorPressureText;
extern QString gCursorLeakText;
extern QString gCursorSnoreText;
extern QString gCursorTimeText;
extern QString gCursorSpO2Text;
extern QString gCursorTidalVolumeText;
extern QString gCursorRespRateText;
extern QString gCursorPulseRateText;

// Left by the daily view when it opens a day in the detail view: whether the day has detail data, the day's
// AHI, snore index, apnea index and central apnea index as texts ("-----" when none), and the day's date as the
// source gives it (0 while no day was opened).
extern uint8_t gDayHasDetail;
extern QString gDayIndexTexts[4];
extern PackedDate gDayDate;
// The top of the detail view's flow strip on the screen, written by its paint and read by its clicks.
extern int gFlowStripTop;

extern std::vector<RootViewItem> gRecentFiles;  // recent files, oldest first
extern QPointer<QTableWidget> gRecentFileList;  // their list (control 7002), created by the home view

inline constexpr int IDC_RECENT_FILE_LIST = 7002;
