/*
 * Runs the page set-up dialog on a printer preloaded with the program's chosen printer and page
 * layout, both kept as properties of the context's application object, and writes the dialog's
 * result back there on OK.
 */
#include "host/PageSetUp.h"

#include "PrinterSelection.h"
#include "UiContext.h"
#include "platform/dialogs/PageSetup.h"

#include <QMainWindow>
#include <QPageLayout>
#include <QPrinter>
#include <QVariant>

void RunPageSetUp(UiContext* context)
{
    if (!context)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (context->app) {
        const QString current = context->app->property(kSelectedPrinterProperty).toString();
        if (!current.isEmpty())
            printer.setPrinterName(current);
        const QVariant layout = context->app->property(kSelectedPageLayoutProperty);
        if (layout.canConvert<QPageLayout>())
            printer.setPageLayout(layout.value<QPageLayout>());
    }
    // Cancel, or a context without an application object, leaves the stored choice as it was.
    if (!platform::RunPageSetup(printer, context->mainFrame) || !context->app)
        return;
    context->app->setProperty(kSelectedPrinterProperty, printer.printerName());
    context->app->setProperty(kSelectedPageLayoutProperty, QVariant::fromValue(printer.pageLayout()));
}
