#pragma once
// What a device command may do to the user interface, from any thread: message boxes on the main frame,
// the search dialog, the step dialog and the read-back dialog. The windows live on the user-interface
// thread; a call from a command's thread is delivered there synchronously. Once shutting down begins,
// every call returns at once ("cancelled") without showing anything, so a command never holds up the
// shut-down.
#include "LanguageCopy.h"

#include "platform/dialogs/MessageBox.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QWidget;

namespace platform {
class MessageTarget;
}

namespace tidewire {

class CAutoCheckDlg;
class CLoadData;
class CStepDlg;
class MessageBoxBridge;

inline constexpr int kCancelled = 2;  // the answer of a box that was not shown (the Cancel result)

class PluginUi
{
public:
    // Made on the user-interface thread.
    PluginUi();
    ~PluginUi();
    PluginUi(const PluginUi&) = delete;
    PluginUi& operator=(const PluginUi&) = delete;

    void SetMainFrame(QWidget* mainFrame);
    QWidget* MainFrame() const { return m_mainFrame; }
    void BeginShutdown() { m_closing = true; }
    bool IsClosing() const { return m_closing; }

    // A modal box on the main frame; the button's result, or kCancelled.
    int MessageBox(const QString& text, const QString& caption, bool withCancel = false);
    // The same with the buttons and icon given (OK 1, Cancel 2, Yes 6, No 7).
    int Ask(const QString& text, const QString& caption, platform::MessageButtons buttons,
            platform::MessageIcon icon = platform::MessageIcon::None);
    // Runs `work` on the user-interface thread and returns once it has run (dialogs of the commands);
    // false when shutting down, and then `work` does not run.
    bool RunOnUiThread(const std::function<void()>& work);

    void SearchStatus(const QString& text, bool ok);
    void SearchHide();

    void StepLanguage(LanguageSnapshot table);
    void StepShow(bool visible);
    void StepRange(int maximum);
    void StepPosition(int position);
    void StepPhase(int phase);

    void LoadShow(bool visible);
    void LoadRange(int maximum);
    void LoadPosition(int position);

    CAutoCheckDlg& SearchDialog() { return *m_search; }
    CLoadData& LoadDialog() { return *m_load; }
    CStepDlg& StepDialog() { return *m_step; }

private:
    intptr_t Send(platform::MessageTarget* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    std::atomic<bool> m_closing{false};
    QWidget* m_mainFrame = nullptr;
    std::unique_ptr<MessageBoxBridge> m_bridge;
    std::unique_ptr<CAutoCheckDlg> m_search;
    std::unique_ptr<CStepDlg> m_step;
    std::unique_ptr<CLoadData> m_load;
};

}  // namespace tidewire
