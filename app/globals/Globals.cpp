/*
 * Defines the program-wide globals. gpData and gIsSDCard sit in an extern "C" block with default
 * visibility, so they are exported under their plain names. Every date window starts at the same
 * 1970-01-01 zero time, and the four day-index texts start as dashes.
 */
#include "app/globals/Globals.h"

extern "C" {
__attribute__((visibility("default"))) CIDataIO* gpData = nullptr;
__attribute__((visibility("default"))) int32_t gIsSDCard = 0;
}

LanguageMap gLanguageMap;
int32_t gLanguageId = 0;
SystemSettings gSystemSettings;

namespace {
// A single zero date shared by all six date windows.
const quillon::DateTime kClockZero(1970, 1, 1);
}
quillon::DateTime gSelectFrom = kClockZero;
quillon::DateTime gSelectTo = kClockZero;
quillon::DateTime gDataFirstDay = kClockZero;
quillon::DateTime gDataLastDay = kClockZero;
quillon::DateTime gShowFrom = kClockZero;
quillon::DateTime gShowTo = kClockZero;

int32_t gPeriodIndex = 0;
QString gBackupSource;
QString gBackupPath;
CLoadingData* gLoadingDlg = nullptr;
uint8_t gIsBilevel = 0;
MissingData gOpenFileMissing;
int gDayMinutes = 0;

int32_t gDailyPageGroup = 0;
int32_t gDailyPage = 0;

int gDailyPanelWidth = 0;
int gDailyColumns = 0;

QString gCursorPressureText;
QString gCursorLeakText;
QString gCursorSnoreText;
QString gCursorTimeText;
QString gCursorSpO2Text;
QString gCursorTidalVolumeText;
QString gCursorRespRateText;
QString gCursorPulseRateText;

uint8_t gDayHasDetail = 0;
PackedDate gDayDate = 0;
// Dashes stand for "no index" until the daily view opens a day.
QString gDayIndexTexts[4] = {QStringLiteral("-----"), QStringLiteral("-----"), QStringLiteral("-----"),
                             QStringLiteral("-----")};
int gFlowStripTop = 0;

std::vector<RootViewItem> gRecentFiles;
QPointer<QTableWidget> gRecentFileList;
