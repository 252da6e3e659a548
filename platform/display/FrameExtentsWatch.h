#pragma once
// The decorations an X11 window manager reports around a window (_NET_FRAME_EXTENTS), and a call at each change
// of them. Qt sends the window no event for such a change, and its own frame margins follow the window's frame
// only at the window's next configure: the decorations may change after the window's new state and size have
// been delivered (brought back from maximised, say). The call comes from the event loop. Where the window system
// is not X11, or its window manager reports none, there is no report and the call never comes.
#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class FrameExtentsWatch final : public QAbstractNativeEventFilter
{
public:
    // Watches the top-level `window` (which outlives the watch) and calls `changed` on each change.
    FrameExtentsWatch(QWidget* window, std::function<void()> changed);
    FrameExtentsWatch(const FrameExtentsWatch&) = delete;
    FrameExtentsWatch& operator=(const FrameExtentsWatch&) = delete;

    // The decorations the window manager reports now, if it reports any.
    std::optional<QMargins> Reported() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget* m_window;
    std::function<void()> m_changed;
    void* m_connection = nullptr;  // the X server's, where the window system is X11
    uint32_t m_extentsAtom = 0;
};

}  // namespace platform
