#include "app/shell/NestedWindowWatch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

NestedWindowWatch::NestedWindowWatch(std::function<void()> whenClear) : m_whenClear(std::move(whenClear)) {}

void NestedWindowWatch::LearnOwnLoopLevel()
{
    QMetaObject::invokeMethod(
        this, [this] { m_ownLoopLevel = thread()->loopLevel(); }, Qt::QueuedConnection);
}

bool NestedWindowWatch::InsideNestedWindow() const
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           thread()->loopLevel() > m_ownLoopLevel;
}

// Every turn of any event loop looks again; the call itself is queued, so that it runs from the loop and
// not from inside the dispatcher.
void NestedWindowWatch::Arm()
{
    if (m_armed)
        return;
    m_armed = true;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    if (dispatcher) {
        m_awake = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { CheckClear(); });
        m_aboutToBlock = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { CheckClear(); });
    }
    CheckClear();
}

void NestedWindowWatch::Disarm()
{
    m_armed = false;
    disconnect(m_awake);
    disconnect(m_aboutToBlock);
}

void NestedWindowWatch::CheckClear()
{
    if (!m_armed || m_callQueued || InsideNestedWindow())
        return;
    m_callQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_callQueued = false;
            // A nested window may have opened since the call was queued: then the watch goes on.
            if (!m_armed || InsideNestedWindow())
                return;
            Disarm();
            m_whenClear();
        },
        Qt::QueuedConnection);
}
