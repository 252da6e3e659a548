/*
 * Prints a job's pages on a QPrinter through one QPainter opened in BeginJob and closed in EndJob.
 * The draw context handed out wraps that painter and exists only between the two calls.
 */
#include "platform/printing/QPrinterPageSink.h"

#include "platform/draw/QPainterContext.h"

#include <QPrinter>

namespace platform {

QPrinterPageSink::QPrinterPageSink(QPrinter& printer) : m_printer(printer) {}

QPrinterPageSink::~QPrinterPageSink()
{
    // A job still open at destruction is ended, so the painter lets go of the printer.
    if (m_painter.isActive())
        EndJob();
}

RECT QPrinterPageSink::PrintableRect() const
{
    const QRect paint = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    return RECT{0, 0, paint.width(), paint.height()};
}

DrawContext* QPrinterPageSink::BeginJob()
{
    if (!m_painter.begin(&m_printer))
        return nullptr;
    m_context = std::make_unique<QPainterContext>(m_painter, true);
    return m_context.get();
}

bool QPrinterPageSink::NewPage()
{
    return m_printer.newPage();
}

bool QPrinterPageSink::EndJob()
{
    // The context refers to m_painter, so it is destroyed before the painter ends.
    m_context.reset();
    if (!m_painter.isActive())
        return false;
    return m_painter.end() && m_printer.printerState() != QPrinter::Error;
}

}  // namespace platform
