/*
 * Loads each listed plug-in library, creates its object and turns the object's items into command
 * ids, toolbar buttons and menu entries. LoadPlugins drives one PluginLoader over the slots in
 * list order. Load opens the library and runs Register under a guard; Register asks the object for
 * its info, image strip and items and numbers the items from the loader's running id counter. A
 * Mark taken before each start-up lets Undo take back what a throwing start-up added, and m_popup
 * holds the unplaced popup so Undo can delete it.
 */
#include "host/PluginLoading.h"

#include "IKernelPluginLayer.h"
#include "UiContext.h"
#include "host/HostCommands.h"
#include "host/HostState.h"
#include "host/MenuActions.h"
#include "host/PluginSplash.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/guard/CommandFailedText.h"
#include "platform/guard/CommandGuard.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <thread>

namespace {

constexpr int kButtonSize = 42;
constexpr int kImageSize = 35;
constexpr int kToolBarControlId = 0xE800;

enum class PopupPlace { Own, UnderOption, None };

// An empty popup name gives the plug-in its own top-level menu and the option name puts it under
// the second system popup. Any other name gives no popup at all, so the items get only toolbar
// buttons.
PopupPlace PlaceOf(const std::string& popupName)
{
    if (popupName.empty())
        return PopupPlace::Own;
    if (popupName != kPluginPopupOption)
        return PopupPlace::None;
    // The second system popup takes it; with fewer system popups it gets one of its own.
    return gSystemMenu.size() >= 2 ? PopupPlace::UnderOption : PopupPlace::Own;
}

QToolBar* MakeToolBar(QWidget* frame)
{
    auto* bar = new QToolBar(frame);
    bar->setObjectName(QString::number(kToolBarControlId));
    bar->setIconSize(QSize(kImageSize, kImageSize));
    bar->setFixedHeight(kButtonSize);
    return bar;
}

void AddToolButton(QToolBar* bar, const QImage& strip, int imageIndex, const QString& caption, int commandId,
                   const std::string& name)
{
    QAction* action = MakeCommandAction(bar, caption, commandId, name);
    // Image i of the strip: a strip too narrow for it gives a blank image.
    action->setIcon(QIcon(QPixmap::fromImage(strip.copy(kImageSize * imageIndex, 0, kImageSize, kImageSize))));
    bar->addAction(action);
    // Only a button widget that the bar made for the action is resized to the square button size.
    if (QWidget* button = bar->widgetForAction(action))
        button->setFixedSize(kButtonSize, kButtonSize);
}

// Creates the object of a loaded library; null when the library has no CreateObject or makes no object.
IKernelPluginLayer* CreatePluginObject(PluginSlot& slot)
{
    // Both entry points are looked up on every load; a missing FreeObject leaves free null, which
    // the shut-down paths check before calling it.
    slot.create = slot.module.function<CreateObjectFunction>("CreateObject");
    slot.free = slot.module.function<FreeObjectFunction>("FreeObject");
    if (slot.create)
        slot.create(&slot.object);
    return slot.object;
}

class PluginLoader
{
public:
    PluginLoader(UiContext* context, QMenuBar* bar, PluginSplash& splash)
        : m_context(context), m_bar(bar), m_splash(splash)
    {
    }

    void Load(PluginSlot& slot, const std::string& library);

private:
    // What the loader had made before a plug-in's start-up, so that a start-up that fails can be undone.
    struct Mark
    {
        int nextId;
        size_t bitmaps;
        int toolBarCount;
    };

    void Register(PluginSlot& slot);
    void Undo(PluginSlot& slot, const Mark& mark);
    void TellUserStartFailed(const std::string& library) const;
    QString Text(const std::string& key) { return gHostLanguageMap[key]; }
    QToolBar* ToolBarFor(IKernelPluginLayer* plugin, const _PluginMenuInfo& info, QImage& strip);
    void Place(PopupPlace place, _MenuItem tree, QMenu* popup, const _ItemName& info);

    UiContext* m_context;
    QMenuBar* m_bar;
    PluginSplash& m_splash;
    int m_nextId = static_cast<int>(ID_PLUGIN_FIRST);
    QMenu* m_popup = nullptr;  // of the plug-in being registered, until it is placed
    QString m_caption;         // of the plug-in being registered, once it gave it
};

void PluginLoader::Load(PluginSlot& slot, const std::string& library)
{
    if (library.empty())
        return;
    slot.module = platform::SharedLibrary::load(library);
    if (!slot.module)
        return;
    m_splash.ShowText(Text("LoadingFileString") + QString::fromStdString(library));
    // A plug-in that throws while it starts is left out: its menu entries, buttons and commands go again, the
    // user is told, and the program starts with the other plug-ins.
    const Mark mark{m_nextId, gToolbarBitmaps.size(), m_context->toolBarCount};
    // Cleared so that a failure message names only this plug-in and Undo deletes only this
    // plug-in's popup.
    m_popup = nullptr;
    m_caption.clear();
    if (platform::RunGuarded("start-up of " + library, [&] { Register(slot); }))
        return;
    Undo(slot, mark);
    TellUserStartFailed(library);
}

void PluginLoader::Undo(PluginSlot& slot, const Mark& mark)
{
    delete m_popup;
    m_popup = nullptr;
    // Indexes from the mark on are the strips this plug-in added; the toolbar at the same index,
    // if there is one, belongs to it.
    for (size_t index = mark.bitmaps; index < gToolbarBitmaps.size(); ++index)
        if (index < m_context->pluginToolBars.size()) {
            delete m_context->pluginToolBars[index];
            m_context->pluginToolBars[index] = nullptr;
        }
    gToolbarBitmaps.resize(mark.bitmaps);
    m_context->toolBarCount = mark.toolBarCount;
    // Only ids this plug-in consumed are forgotten; once the counter is rewound, the next plug-in
    // takes those ids again.
    for (int id = mark.nextId; id < m_nextId; ++id)
        m_context->commandNames.erase(id);
    m_nextId = mark.nextId;
    if (slot.object) {
        // Rows are removed before FreeObject so that none points at the freed object; a throw from
        // FreeObject is caught and the undo goes on.
        gPluginCommands.RemovePluginItems(slot.object);
        platform::RunGuarded("shut-down of a plug-in that failed to start", [&slot] {
            if (slot.free)
                slot.free(&slot.object);
        });
    }
    // The library stays loaded: code of it may still be referred to (a thread it started, a Qt object it made).
    slot.object = nullptr;
    slot.create = nullptr;
    slot.free = nullptr;
}

void PluginLoader::TellUserStartFailed(const std::string& library) const
{
    platform::MessageBoxRequest request;
    request.owner = gHostFrame;
    // The plug-in's caption is used once GetInfo has given it; a start-up that failed before that
    // names the library path instead.
    request.text = platform::CommandFailedText(
        gHostLanguageMap["CommandFailed"], m_caption.isEmpty() ? QString::fromStdString(library) : m_caption);
    request.icon = platform::MessageIcon::Warning;
    platform::ShowMessageBox(request);
}

void PluginLoader::Register(PluginSlot& slot)
{
    // A library without a working CreateObject registers nothing and counts as a success, so its
    // slot stays without an object.
    IKernelPluginLayer* plugin = CreatePluginObject(slot);
    if (!plugin)
        return;

    QString line;
    plugin->Initialize(&line);
    m_splash.ShowText(line);
    plugin->SetLanguage(&gHostLanguageMap);
    plugin->SetParent(gHostFrame, gHostFrameDC);
    const _ItemName info = plugin->GetInfo();
    // Recorded before any item is read, so a failure from here on reports the plug-in by its
    // caption.
    m_caption = info.caption;
    _PluginMenuInfo menuInfo;
    plugin->GetMenuInfo(&menuInfo);
    _MenuItem tree;
    tree.name = info.name;

    QImage strip;
    QToolBar* toolBar = ToolBarFor(plugin, menuInfo, strip);
    const PopupPlace place = PlaceOf(menuInfo.popupName);
    QMenu* popup = place == PopupPlace::None ? nullptr : new QMenu(info.caption, m_bar);
    m_popup = popup;
    // A negative item count gives no items, and a larger one is cut to kMaxPluginItems.
    const int itemCount = std::clamp(menuInfo.itemCount, 0, kMaxPluginItems);
    for (int i = 0; i < itemCount; ++i) {
        const _ItemName item = plugin->GetItem(i);
        // Once the id range is used up, the remaining items are still read with GetItem but get no
        // id, button, menu entry or row.
        if (m_nextId >= static_cast<int>(kPluginIdsEnd))
            continue;
        std::this_thread::yield();
        if (toolBar && menuInfo.onToolbar[i]) {
            // Only items with a toolbar button are entered in the context's id-to-name map.
            m_context->commandNames[m_nextId] = item.name;
            AddToolButton(toolBar, strip, i, item.caption, m_nextId, item.name);
        }
        if (popup && menuInfo.inMenu[i])
            popup->addAction(MakeCommandAction(popup, item.caption, m_nextId, item.name));
        gPluginCommands.AddPluginItem(plugin, m_nextId, i, item.caption, item.name, info.caption);
        _MenuItem child;
        child.id = m_nextId;
        child.name = item.name;
        child.inMenu = menuInfo.inMenu[i];
        child.onToolbar = menuInfo.onToolbar[i];
        tree.children.push_back(std::move(child));
        m_splash.ShowText(Text("LoadingString") + Text("LoadingModuleString") + item.caption);
        ++m_nextId;
    }
    if (popup)
        Place(place, std::move(tree), popup, info);
    // A placed popup now belongs to the menu structure, so a later failure's Undo must not delete
    // it.
    m_popup = nullptr;
}

// Toolbar index t counts the plug-ins that gave a strip; a toolbar is made only with a button count.
QToolBar* PluginLoader::ToolBarFor(IKernelPluginLayer* plugin, const _PluginMenuInfo& info, QImage& strip)
{
    plugin->GetBitmap(&strip);
    if (strip.isNull())
        return nullptr;
    const size_t index = gToolbarBitmaps.size();
    gToolbarBitmaps.push_back(strip);
    ++m_context->toolBarCount;
    // No bar is made when the plug-in asks for no buttons or the context has no toolbar slot at
    // this index; the plug-in's buttons are then skipped.
    if (info.toolbarButtonCount == 0 || index >= m_context->pluginToolBars.size())
        return nullptr;
    QToolBar* bar = MakeToolBar(gHostFrame);
    m_context->pluginToolBars[index] = bar;
    return bar;
}

void PluginLoader::Place(PopupPlace place, _MenuItem tree, QMenu* popup, const _ItemName& info)
{
    popup->menuAction()->setObjectName(QString::fromStdString(info.name));
    if (place == PopupPlace::Own) {
        gSystemMenu.push_back(std::move(tree));
        m_bar->addMenu(popup);
        return;
    }
    // Under the option, the subtree records the option as its parent and joins the children of the
    // second top-level entry. The popup goes into the bar's second menu only when that action has
    // a menu.
    tree.parent = kPluginPopupOption;
    gSystemMenu[1].children.push_back(std::move(tree));
    QMenu* second = m_bar->actions().value(1) ? m_bar->actions().value(1)->menu() : nullptr;
    if (second)
        second->addMenu(popup);
}

}  // namespace

void LoadPlugins(const std::vector<PluginListEntry>& list, UiContext* context, QMenuBar* bar, PluginSplash& splash)
{
    // Slots are made anew, one per list entry, so slot p always matches entry p; the count also
    // covers entries whose library failed to load.
    gPlugins.clear();
    gPlugins.resize(list.size());
    gPluginCount = static_cast<int>(list.size());
    PluginLoader loader(context, bar, splash);
    for (size_t p = 0; p < list.size(); ++p)
        loader.Load(gPlugins[p], list[p].library);
}
