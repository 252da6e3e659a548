/*
 * Turns the top-level entries of gSystemMenu into popups on the menu bar, looking up every caption
 * in the host language table by the entry's name.
 */
#include "host/SystemMenus.h"

#include "host/HostState.h"
#include "host/MenuActions.h"
#include "host/PluginSplash.h"

#include <QMenu>
#include <QMenuBar>

namespace {

QString Caption(const std::string& name)
{
    return gHostLanguageMap[name];
}

void AddCommand(QMenu* popup, const _MenuItem& item, PluginSplash& splash)
{
    popup->addAction(MakeCommandAction(popup, Caption(item.name), item.id, item.name));
    // Each command also updates the splash line, which repaints it at once.
    splash.ShowText(Caption("LoadingString") + Caption("LoadingMenuString") + Caption(item.name));
}

QMenu* MakePopup(QWidget* parent, const std::string& name)
{
    auto* popup = new QMenu(Caption(name), parent);
    popup->menuAction()->setObjectName(QString::fromStdString(name));
    return popup;
}

}  // namespace

void BuildSystemMenus(QMenuBar* bar, PluginSplash& splash)
{
    for (const _MenuItem& entry : gSystemMenu) {
        QMenu* popup = MakePopup(bar, entry.name);
        for (const _MenuItem& child : entry.children) {
            // Only one level of nesting is built: every child of a nested popup becomes a command,
            // whatever kind of entry it is.
            if (child.IsNestedPopup()) {
                QMenu* nested = MakePopup(popup, child.name);
                for (const _MenuItem& item : child.children)
                    AddCommand(nested, item, splash);
                popup->addMenu(nested);
            } else if (child.IsSeparator()) {
                popup->addSeparator();
            } else {
                AddCommand(popup, child, splash);
            }
        }
        bar->addMenu(popup);
    }
}
