// A scroll bar host on a fake clock: timers fire when the test moves the clock on, and every notification,
// repaint and cursor change is kept.
#pragma once

#include "app/charts/scrollbar/ScrollBarHost.h"

#include <map>
#include <utility>
#include <vector>

class FakeScrollBarHost : public ScrollBarHost {
public:
    struct Notification {
        int code;
        int position;
        int at;  // milliseconds on the fake clock
        friend bool operator==(const Notification&, const Notification&) = default;
    };

    void StartTimer(int id, int milliseconds) override { m_timers[id] = {milliseconds, m_now + milliseconds}; }
    void KillTimer(int id) override { m_timers.erase(id); }
    void Notify(int code, int position) override { notifications.push_back({code, position, m_now}); }
    void Repaint() override { ++repaints; }
    platform::POINT PointerPosition() const override { return pointer; }
    void ShowArrowCursor() override { ++arrowCursors; }

    bool Running(int id) const { return m_timers.count(id) != 0; }
    int Now() const { return m_now; }

    // Moves the clock on to `until`, firing each timer when it falls due, earliest first.
    template <typename Receiver>
    void AdvanceTo(int until, Receiver& receiver)
    {
        for (;;) {
            int nextId = -1;
            int nextDue = until + 1;
            for (const auto& [id, timer] : m_timers)
                if (timer.second < nextDue)
                    nextId = id, nextDue = timer.second;
            if (nextId < 0)
                break;
            m_now = nextDue;
            m_timers[nextId].second += m_timers[nextId].first;
            receiver.OnTimer(nextId);
        }
        m_now = until;
    }

    std::vector<Notification> notifications;
    int repaints = 0;
    int arrowCursors = 0;
    platform::POINT pointer{-100, -100};

private:
    int m_now = 0;
    std::map<int, std::pair<int, int>> m_timers;  // id -> (interval, due)
};
