#pragma once
// The pages the screenshot writer paints of one open file: every page of the daily view with one day and with
// every day selected, and the detail view of a night opened as a double-click in the day list opens it.
#include <QString>

#include <memory>

class CCDiaily;
class CDetail;
class CIDataIO;

// The views' client area on a 1024 x 768 screen, under the main window's menu bar and toolbar.
inline constexpr int kScreenshotWidth = 1024;
inline constexpr int kScreenshotHeight = 706;

// The detail view of the day on `row` of the day list of `view`, opened as a user's double-click on that row
// opens it (with the day's indices the list gives it), at the views' client size.
std::unique_ptr<CDetail> OpenDetailByDoubleClick(CCDiaily& view, int row);

// The last visible row of the day list of `view` whose night has detail records; -1 where none has.
int LastDetailRow(CCDiaily& view, CIDataIO& source);

// The pages of the file at `path`, opened in `source`, in the language loaded, as PNG files named from `prefix`;
// false where one could not be written.
bool WriteFilePages(CIDataIO& source, const QString& path, const QString& prefix);
