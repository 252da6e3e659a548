/*
 * Opens a URL with the desktop's handler, or hands it to a test's answerer while a guard has set
 * one; each guard restores the answerer it displaced.
 */
#include "platform/dialogs/UrlOpener.h"

#include <QDesktopServices>

#include <utility>

namespace platform {
namespace {

UrlOpenAnswerer& UrlOpenAnswererSlot()
{
    static UrlOpenAnswerer answerer;
    return answerer;
}

}  // namespace

bool OpenUrl(const QUrl& url)
{
    if (UrlOpenAnswererSlot())
        return UrlOpenAnswererSlot()(url);
    return QDesktopServices::openUrl(url);
}

ScopedUrlOpenAnswerer::ScopedUrlOpenAnswerer(UrlOpenAnswerer answerer)
    : m_previous(std::exchange(UrlOpenAnswererSlot(), std::move(answerer)))
{
}

ScopedUrlOpenAnswerer::~ScopedUrlOpenAnswerer()
{
    UrlOpenAnswererSlot() = std::move(m_previous);
}

}  // namespace platform
