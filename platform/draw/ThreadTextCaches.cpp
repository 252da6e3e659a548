/*
 * Hands each thread its own font and shaping caches. On the application's thread it also
 * registers, once, a post routine that empties them while the application is torn down.
 */
#include "platform/draw/ThreadTextCaches.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

namespace {

bool mainThreadCachesWillBeEmptied = false;

void emptyMainThreadCaches()
{
    ThreadTextCaches& caches = ThreadTextCaches::forThisThread();
    caches.shapes.clear();
    caches.fonts.clear();
    // Reset only after emptying, so a later application instance registers the routine again.
    mainThreadCachesWillBeEmptied = false;
}

} // namespace

ThreadTextCaches& ThreadTextCaches::forThisThread()
{
    thread_local ThreadTextCaches caches;
    const QCoreApplication* application = QCoreApplication::instance();
    if (!mainThreadCachesWillBeEmptied && application && QThread::currentThread() == application->thread()) {
        qAddPostRoutine(emptyMainThreadCaches);
        mainThreadCachesWillBeEmptied = true;
    }
    return caches;
}

} // namespace platform
