/*
 * Copies the printer name and page layout that page set-up stored as application properties onto a
 * QPrinter. An empty name, or a layout that is absent, not convertible or invalid, leaves that
 * setting of the printer unchanged.
 */
#include "app/reports/printing/ProgramPrinter.h"

#include "PrinterSelection.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QVariant>

void ApplyProgramPrinter(QPrinter& printer)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    const QString name = app->property(kSelectedPrinterProperty).toString();
    if (!name.isEmpty())
        printer.setPrinterName(name);
    const QVariant layout = app->property(kSelectedPageLayoutProperty);
    if (layout.isValid() && layout.canConvert<QPageLayout>() && layout.value<QPageLayout>().isValid())
        printer.setPageLayout(layout.value<QPageLayout>());
}
