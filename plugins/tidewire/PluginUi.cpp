/*
 * Sends each user-interface request of a device command, through Send, to one of four message
 * targets: the bridge for message boxes and arbitrary work, and the search, step and read-back
 * dialogs for progress. A value that does not fit in lParam travels as the address of a local,
 * which stays valid because the send is delivered synchronously and returns after the target has
 * handled it. The closing flag is checked before sending and again in the bridge when the message
 * arrives. A request that crosses the start of shutting down is therefore still answered as
 * cancelled.
 */
#include "PluginUi.h"

#include "LoadDataDialog.h"
#include "ProgressMessages.h"
#include "SearchDialog.h"
#include "StepDialog.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/messaging/MessageTarget.h"

#include <QObject>

namespace tidewire {

// Shows message boxes on the user-interface thread for commands running elsewhere.
class MessageBoxBridge final : public QObject, public platform::MessageTarget
{
public:
    explicit MessageBoxBridge(const std::atomic<bool>& closing) : platform::MessageTarget(this), m_closing(closing) {}

    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t lParam) override
    {
        if (m_closing)
            return kCancelled;
        if (message == WM_PLUGIN_RUN) {
            (*reinterpret_cast<const std::function<void()>*>(lParam))();
            return 1;
        }
        if (message != WM_PLUGIN_MESSAGE_BOX)
            return kCancelled;
        return platform::ShowMessageBox(*reinterpret_cast<const platform::MessageBoxRequest*>(lParam));
    }

private:
    const std::atomic<bool>& m_closing;
};

PluginUi::PluginUi()
    : m_bridge(std::make_unique<MessageBoxBridge>(m_closing)),
      m_search(std::make_unique<CAutoCheckDlg>()),
      m_step(std::make_unique<CStepDlg>()),
      m_load(std::make_unique<CLoadData>())
{
}

PluginUi::~PluginUi() = default;

void PluginUi::SetMainFrame(QWidget* mainFrame)
{
    m_mainFrame = mainFrame;
    m_search->SetProgramWindow(mainFrame);
}

intptr_t PluginUi::Send(platform::MessageTarget* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // While shutting down no target is reached and every caller gets 0, which RunOnUiThread reads
    // as not run.
    if (m_closing)
        return 0;
    return platform::SendMessage(window, message, wParam, lParam);
}

int PluginUi::MessageBox(const QString& text, const QString& caption, bool withCancel)
{
    // withCancel picks OK and Cancel over OK alone; the result is the pressed button's value, or
    // kCancelled.
    return Ask(text, caption, withCancel ? platform::MessageButtons::OkCancel : platform::MessageButtons::Ok);
}

int PluginUi::Ask(const QString& text, const QString& caption, platform::MessageButtons buttons,
                  platform::MessageIcon icon)
{
    if (m_closing)
        return kCancelled;
    platform::MessageBoxRequest request;
    request.owner = m_mainFrame;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    request.icon = icon;
    return static_cast<int>(Send(m_bridge.get(), WM_PLUGIN_MESSAGE_BOX, 0, reinterpret_cast<intptr_t>(&request)));
}

bool PluginUi::RunOnUiThread(const std::function<void()>& work)
{
    return Send(m_bridge.get(), WM_PLUGIN_RUN, 0, reinterpret_cast<intptr_t>(&work)) == 1;
}

void PluginUi::SearchStatus(const QString& text, bool ok)
{
    Send(m_search.get(), WM_SEARCH_STATUS, ok ? 1 : 0, reinterpret_cast<intptr_t>(&text));
}

void PluginUi::SearchHide()
{
    Send(m_search.get(), WM_SEARCH_HIDE, 0, 0);
}

void PluginUi::StepLanguage(LanguageSnapshot table)
{
    Send(m_step.get(), WM_STEP_LANGUAGE, 0, reinterpret_cast<intptr_t>(&table));
}

void PluginUi::StepShow(bool visible)
{
    Send(m_step.get(), WM_STEP_SHOW, visible ? 1 : 0, 0);
}

void PluginUi::StepRange(int maximum)
{
    Send(m_step.get(), WM_STEP_RANGE, 0, maximum);
}

void PluginUi::StepPosition(int position)
{
    Send(m_step.get(), WM_STEP_POS, 0, position);
}

void PluginUi::StepPhase(int phase)
{
    Send(m_step.get(), WM_STEP_PHASE, 0, phase);
}

void PluginUi::LoadShow(bool visible)
{
    Send(m_load.get(), WM_LOAD_SHOW, visible ? 1 : 0, 0);
}

void PluginUi::LoadRange(int maximum)
{
    Send(m_load.get(), WM_LOAD_RANGE, 0, maximum);
}

void PluginUi::LoadPosition(int position)
{
    Send(m_load.get(), WM_LOAD_POS, 0, position);
}

}  // namespace tidewire
