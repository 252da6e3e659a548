#pragma once
// Whether the user-interface thread is inside a nested window: a modal window or a popup is open, or an event
// loop runs deeper than the program's own (a dialog's, a menu's or a message box's, also in the moment between
// its window hiding and its loop returning). The frame asks it before it replaces the open data or the view,
// and has it call back once the last nested window has ended.
#include <QObject>

#include <functional>

class NestedWindowWatch : public QObject
{
public:
    // `whenClear` runs from a queued call on the program's own event loop level.
    explicit NestedWindowWatch(std::function<void()> whenClear);

    // Takes the level of the event loop that delivers the next posted event as the program's own; until then
    // it is the level of no loop at all.
    void LearnOwnLoopLevel();
    bool InsideNestedWindow() const;

    // Calls `whenClear` once, as soon as no nested window is open; a nested window that opens before the call
    // puts it off again.
    void Arm();
    void Disarm();

private:
    void CheckClear();

    std::function<void()> m_whenClear;
    int m_ownLoopLevel = 0;
    bool m_armed = false;
    bool m_callQueued = false;
    QMetaObject::Connection m_awake;
    QMetaObject::Connection m_aboutToBlock;
};
