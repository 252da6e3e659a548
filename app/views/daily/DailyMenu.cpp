/*
 * Builds the daily view's context menu as a list of entries that a widget turns into a real menu.
 * Each entry's command is compared with the command of the shown page to set the radio mark. The
 * menu always lists selection, list, chart, trend and statistics entries; after those it offers
 * only delete when the selection can be deleted, and otherwise restore entries for a deleted day
 * under the pointer and for any deleted days.
 */
#include "app/views/daily/DailyMenu.h"

#include "CIDataIO.h"
#include "app/views/daily/DailyText.h"

// Pages 3, 4 and any unlisted page map to the list command, so page 0 marks the list entry.
unsigned DailyPageCommand(int page)
{
    switch (page) {
    case 1: return 30002;
    case 2: return 30004;
    case 5: return 30007;
    case 7: return 30008;
    case 8: return 30009;
    case 9: return 30010;
    case 10: return 30011;
    case 11: return 30017;
    case 12: return 30016;
    default: return 30003;
    }
}

DailyMenu BuildDailyMenu(CIDataIO& source, int page, int menuDay)
{
    const unsigned marked = DailyPageCommand(page);
    DailyMenu menu;
    const auto item = [&](const char* key, unsigned command) {
        // Commands above 30017 are never marked, and neither are select and clear, which no page
        // maps to.
        menu.push_back({DailyText(key), command, command == marked && command <= 30017});
    };
    const auto separator = [&] { menu.push_back({}); };

    item("SelectAll", 30019);
    item("ClearAll", 30001);
    separator();
    item("ItemsList", 30003);
    separator();
    item("BarChart", 30016);
    separator();
    item("P95MeanStatistics", 30008);
    item("ComplianceStatistics", 30009);
    item("LeakStatistics", 30010);
    item(source.IsSDCard() ? "AHIStatistics" : "AHISNIStatistics", 30011);
    separator();
    item("Statistics", 30017);
    // A deletable selection ends the menu with its delete entry, so restore entries are left out.
    if (source.HasDeletableSelection()) {
        separator();
        item("ItemDelete", 30012);
        return menu;
    }
    bool separated = false;
    if (source.IsDayDeleted(menuDay)) {
        separator();
        separated = true;
        item("ItemRestore", 30013);
    }
    if (source.HasDeletedDays()) {
        // Restore-all shares the separator with restore when both are shown.
        if (!separated)
            separator();
        item("ItemRestoreAll", 30018);
    }
    return menu;
}
