// The daily view's commands: selection, pages, deleting and restoring days, printing, and the context menu that
// offers them.
#include "app/views/daily/CCDiaily.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "app/reports/printing/PrintJob.h"
#include "app/views/daily/DailyText.h"
#include "platform/dialogs/MessageBox.h"

#include <QMenu>

namespace {

// One row per page command: the page it shows and that page's group, with 0 for the list, 1 for
// bar pages 1 to 5 and 12, 2 for trends 7 to 10 and 3 for statistics 11.
struct PageCommand
{
    unsigned command;
    int page;
    int group;
};

constexpr PageCommand kPageCommands[] = {
    {ID_DAILY_LIST, 0, 0},           {ID_DAILY_BAR_PAGE_1, 1, 1},     {ID_DAILY_BAR_PAGE_2, 2, 1},
    {ID_DAILY_BAR_PAGE_3, 3, 1},     {ID_DAILY_BAR_PAGE_4, 4, 1},     {ID_DAILY_BAR_PAGE_5, 5, 1},
    {ID_DAILY_BAR_CHARTS, 12, 1},    {ID_DAILY_PRESSURE_TREND, 7, 2}, {ID_DAILY_USAGE_TREND, 8, 2},
    {ID_DAILY_LEAK_TREND, 9, 2},     {ID_DAILY_INDEX_TREND, 10, 2},   {ID_DAILY_STATISTICS, 11, 3},
};

// Shows the text under `key` with OK and Cancel; only OK returns true.
bool Confirmed(QWidget* owner, const char* key)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = DailyText(key);
    request.buttons = platform::MessageButtons::OkCancel;
    return platform::ShowMessageBox(request) == platform::IDOK;
}

}  // namespace

bool CCDiaily::OnCommand(unsigned commandId)
{
    // Page commands are checked before the switch, and a match is always reported as handled.
    for (const PageCommand& entry : kPageCommands) {
        if (entry.command != commandId)
            continue;
        ShowPage(entry.page, entry.group);
        return true;
    }
    switch (commandId) {
    case ID_DAILY_SELECT_ALL_PLAIN:
    case ID_DAILY_SELECT_ALL:
        // Both select-all commands select every day, but only ID_DAILY_SELECT_ALL leaves
        // m_selectAllState set.
        m_selectAllState = commandId == ID_DAILY_SELECT_ALL;
        SelectAll(true);
        return true;
    case ID_DAILY_CLEAR_ALL:
        m_selectAllState = false;
        SelectAll(false);
        return true;
    case ID_DAILY_DELETE:
        DeleteSelectedDays();
        return true;
    case ID_DAILY_RESTORE:
        RestoreMenuDay();
        return true;
    case ID_DAILY_RESTORE_ALL:
        RestoreAllDays();
        return true;
    case static_cast<unsigned>(PrintCommand::Print):
    case static_cast<unsigned>(PrintCommand::PrintDirect):
    case static_cast<unsigned>(PrintCommand::PrintPreview):
        PrintReport(commandId);
        return true;
    // Any other command returns false, reporting it unhandled.
    default:
        return false;
    }
}

void CCDiaily::ShowPage(int page, int group)
{
    // Choosing the page already shown changes nothing, so its group, offset and bar state stay as
    // they are.
    if (gDailyPage == page)
        return;
    gDailyPage = page;
    gDailyPageGroup = group;
    // The list page uses the full width; every other page moves the list's right edge 150 to the
    // left, as InListArea and the wheel handler read it.
    m_chartOffset = page == 0 ? 0 : 150;
    // Only the trend group turns the chart bar on; the others leave it as it was.
    if (group == 2)
        m_chartBarShown = true;
    update();
}

DailyMenu CCDiaily::ContextMenuFor(int day)
{
    // Without open data the menu has no entries.
    return gpData ? BuildDailyMenu(*gpData, gDailyPage, day) : DailyMenu();
}

void CCDiaily::RunContextMenu(QPoint point)
{
    // The day under the pointer is kept in m_menuDay so that a restore chosen from the menu acts
    // on it after the menu closes; update redraws with that day.
    m_menuDay = gpData->GetFirstVisibleDay() + RowAt(point.y());
    update();
    QMenu menu(this);
    for (const DailyMenuItem& item : ContextMenuFor(m_menuDay)) {
        // A zero command is the separator entry.
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setData(item.command);
        // The entry of the page carries the radio mark.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
    // exec blocks until an entry is chosen or the menu is dismissed; a chosen entry goes through
    // OnCommand like any other command.
    if (QAction* chosen = menu.exec(mapToGlobal(point)))
        OnCommand(chosen->data().toUInt());
}

void CCDiaily::DeleteSelectedDays()
{
    // The select-all state is cleared even when nothing is selected or the user cancels.
    m_selectAllState = false;
    if (!gpData || gpData->GetSelectedDayCount() == 0 || !Confirmed(this, "DeleteAllData"))
        return;
    // A file that refuses the marks is told by the source, which knows why.
    gpData->DeleteSelectedDays(gSystemSettings.isShowInvalid != 0, FilePath());
    // The scroll limit follows the new day count, two below it, so 30 days leave 28.
    m_maxFirstVisible = gpData->GetDayCount() - 2;
    update();
}

void CCDiaily::RestoreMenuDay()
{
    m_selectAllState = false;
    // Restoring needs the day under the last context menu to be a deleted one.
    if (!gpData || !gpData->IsDayDeleted(m_menuDay) || !Confirmed(this, "RestoreAllData"))
        return;
    gpData->RestoreDay(m_menuDay, FilePath());
    update();
}

void CCDiaily::RestoreAllDays()
{
    m_selectAllState = false;
    if (!gpData || !Confirmed(this, "RestoreAllData"))
        return;
    gpData->RestoreAllDays(FilePath());
    update();
}
