/*
 * Walks the frame's menu bar alongside gSystemMenu to re-caption, grey or re-enable entries.
 * HostMenuBar gives null once the frame shows another menu widget, and each walk then does
 * nothing. Below the top level the walk enters a nested popup one level deep only.
 */
#include "host/MenuWalk.h"

#include "host/HostState.h"
#include "host/MenuActions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

QString Caption(const std::string& name)
{
    return gHostLanguageMap[name];
}

// The host's menu bar while the frame still shows it.
QMenuBar* HostMenuBar()
{
    if (!gMenuBar || !gHostFrame || gHostFrame->menuWidget() != gMenuBar)
        return nullptr;
    return gMenuBar;
}

void WalkChildren(const std::vector<_MenuItem>& children, QMenu* popup,
                  const std::function<void(const _MenuItem&, QAction*)>& visit, bool nested)
{
    const QList<QAction*> actions = popup->actions();
    qsizetype position = 0;
    for (const _MenuItem& child : children) {
        if (!child.inMenu)
            continue;
        // Positions count only children that have a place in the menu; when the popup has fewer
        // actions, value() gives null and the walk of that popup ends.
        QAction* action = actions.value(position++);
        if (!action)
            return;
        visit(child, action);
        // Descends one level only: the items of a nested popup are visited, but popups nested
        // inside it are not entered.
        if (!nested && child.IsNestedPopup() && action->menu())
            WalkChildren(child.children, action->menu(), visit, true);
    }
}

void RecaptionCommand(const _MenuItem& entry, QAction* action)
{
    action->setText(Caption(entry.name));
    // An enabled action keeps its entry's id; a disabled one gets 0, so it stays disabled.
    SetCommandId(action, action->isEnabled() ? entry.id : 0);
}

}  // namespace

void ForEachTopMenu(const std::function<void(const _MenuItem&, QAction*)>& visit)
{
    QMenuBar* bar = HostMenuBar();
    if (!bar)
        return;
    const QList<QAction*> tops = bar->actions();
    // Walks only as far as both the bar and the tree reach.
    const size_t count = std::min(static_cast<size_t>(tops.size()), gSystemMenu.size());
    for (size_t i = 0; i < count; ++i)
        visit(gSystemMenu[i], tops[static_cast<qsizetype>(i)]);
}

void ForEachMenuEntry(const std::function<void(const _MenuItem&, QAction*)>& visit)
{
    ForEachTopMenu([&visit](const _MenuItem& top, QAction* action) {
        if (QMenu* popup = action->menu())
            WalkChildren(top.children, popup, visit, false);
    });
}

void RecaptionMenuBar()
{
    ForEachTopMenu([](const _MenuItem& top, QAction* action) { action->setText(Caption(top.name)); });
    // Within a nested popup every item is a command, also one with id 0.
    ForEachMenuEntry([](const _MenuItem& entry, QAction* action) {
        // A nested popup only gets its caption; separators are left as they are.
        if (action->menu() && entry.IsNestedPopup())
            action->setText(Caption(entry.name));
        else if (!action->isSeparator())
            RecaptionCommand(entry, action);
    });
    if (QMenuBar* bar = HostMenuBar())
        bar->update();
}

void ChangeMenuEntries(const std::string& name, bool enable)
{
    ForEachMenuEntry([&name, enable](const _MenuItem& entry, QAction* action) {
        if (entry.name != name)
            return;
        action->setText(Caption(entry.name));
        if (action->menu()) {
            // A popup has no command id: the frame's update never enables it, so it is switched here.
            action->setEnabled(enable);
            return;
        }
        // A command is greyed here whatever `enable` says; the id it gets decides whether the
        // frame's update turns it on again.
        action->setEnabled(false);
        SetCommandId(action, enable ? entry.id : 0);
    });
    if (QMenuBar* bar = HostMenuBar())
        bar->update();
}
