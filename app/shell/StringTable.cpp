/*
 * Maps string ids to fixed English texts through a lookup table that is built once.
 */
#include "app/shell/StringTable.h"

#include <map>

QString LoadStringResource(int id)
{
    // The table is built on the first call only; the main frame entry holds several
    // newline-separated fields in one string.
    static const std::map<int, QString> table = {
        {IDS_OLE_INIT_FAILED,
         QStringLiteral("OLE initialization failed.  Make sure that the OLE libraries are the correct version.")},
        {IDS_PLUGIN_NAME, QStringLiteral("Plugin Name")},
        {IDS_PLUGIN_VERSION, QStringLiteral("Plugnin Version")},
        {IDS_ABOUT_TITLE_LINE, QStringLiteral("Quillon Platform, Version 1.0")},
        {IDS_ABOUT_SECOND_LINE, QStringLiteral("Therapy data of sleep-therapy devices: collect, analyse, chart, print.")},
        {IDS_ABOUT_CAPTION, QStringLiteral("About Quillon")},
        {IDS_ABOUT_OK, QStringLiteral("OK")},
        {IDR_MAINFRAME,
         QStringLiteral("Quillon\n\nQuillon\n\n\nQuillonPlatform.Document\nQuillon Platform.Document")},
        {AFX_IDS_APP_TITLE, QStringLiteral("Quillon Platform")},
    };
    // The lookup uses find because the map is const, and a miss returns a default, null QString
    // instead of inserting.
    const auto found = table.find(id);
    return found == table.end() ? QString() : found->second;
}
