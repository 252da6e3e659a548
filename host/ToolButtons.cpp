/*
 * Looks up the plug-in item by name and, in every toolbar under the host frame, disables the
 * buttons whose object name is that name, setting their tooltip and command id.
 */
#include "host/ToolButtons.h"

#include "host/HostState.h"
#include "host/MenuActions.h"

#include <QAction>
#include <QToolBar>

void ChangeToolButtons(const std::string& name, bool enable)
{
    const PluginItem* item = gPluginCommands.FindPluginItemByName(name);
    if (!item || !gHostFrame)
        return;
    const QString objectName = QString::fromStdString(name);
    for (const QToolBar* bar : gHostFrame->findChildren<QToolBar*>()) {
        for (QAction* button : bar->actions()) {
            if (button->objectName() != objectName)
                continue;
            button->setEnabled(false);
            button->setToolTip(gHostLanguageMap[name]);
            SetCommandId(button, enable ? item->commandId : 0);
        }
    }
}
