#pragma once
// Where a print job's pages go: a printer (or the preview's printer) or a recorder in tests. The job asks for
// the printable rectangle before it starts, draws every page through one context and asks for a new page only
// between two pages, so no blank sheet follows the last one.
#include "platform/draw/GdiTypes.h"

namespace platform {

class DrawContext;

class PageSink
{
public:
    PageSink() = default;
    PageSink(const PageSink&) = delete;
    PageSink& operator=(const PageSink&) = delete;
    virtual ~PageSink() = default;

    // The printable area of a page in device pixels (left and top 0).
    virtual RECT PrintableRect() const = 0;
    // Opens the device for the first page; null when it cannot be opened.
    virtual DrawContext* BeginJob() = 0;
    // Ends the page drawn and starts the next one.
    virtual bool NewPage() = 0;
    // Ends the last page and the job; false when the device reports a failure.
    virtual bool EndJob() = 0;
};

}  // namespace platform
