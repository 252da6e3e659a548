#pragma once
// Hands a URL (such as "mailto:") to the desktop's handler, behind one function so that tests can answer it.
// On Linux the desktop reports success as soon as its opener starts, so a missing handler is seldom seen.
#include <QUrl>

#include <functional>

namespace platform {

using UrlOpenAnswerer = std::function<bool(const QUrl&)>;

// True when the desktop took the URL.
bool OpenUrl(const QUrl& url);

// Replaces the desktop by `answerer` until the guard is destroyed (tests).
class ScopedUrlOpenAnswerer
{
public:
    explicit ScopedUrlOpenAnswerer(UrlOpenAnswerer answerer);
    ~ScopedUrlOpenAnswerer();
    ScopedUrlOpenAnswerer(const ScopedUrlOpenAnswerer&) = delete;
    ScopedUrlOpenAnswerer& operator=(const ScopedUrlOpenAnswerer&) = delete;

private:
    UrlOpenAnswerer m_previous;
};

}  // namespace platform
