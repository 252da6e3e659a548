#pragma once
// Pages printed on a QPrinter (a printer queue, a PDF file or the print preview's pages), drawn through a
// printing QPainterContext in the printer's device pixels.
#include "platform/printing/PageSink.h"

#include <QPainter>

#include <memory>

class QPrinter;

namespace platform {

class QPainterContext;

class QPrinterPageSink : public PageSink
{
public:
    explicit QPrinterPageSink(QPrinter& printer);
    ~QPrinterPageSink() override;

    RECT PrintableRect() const override;
    DrawContext* BeginJob() override;
    bool NewPage() override;
    bool EndJob() override;

private:
    QPrinter& m_printer;
    QPainter m_painter;
    std::unique_ptr<QPainterContext> m_context;
};

}  // namespace platform
