/*
 * Keeps the default printer when its name contains "PDF" in any case. Otherwise it tries to make
 * the first listed printer with such a name the default, and reports whether that worked.
 */
#include "app/reports/printing/DefaultPrinterChoice.h"

#include "platform/printing/PrinterCatalog.h"

namespace {

bool NamesPdf(const QString& name)
{
    return name.contains(QStringLiteral("PDF"), Qt::CaseInsensitive);
}

}  // namespace

DefaultPrinterChoice ChoosePdfDefaultPrinter(platform::PrinterCatalog& catalog)
{
    if (NamesPdf(catalog.DefaultPrinterName()))
        return {DefaultPrinterChoice::Unchanged, {}};
    for (const QString& name : catalog.PrinterNames()) {
        if (!NamesPdf(name))
            continue;
        const bool changed = catalog.SetDefaultPrinter(name);
        return {changed ? DefaultPrinterChoice::Changed : DefaultPrinterChoice::ChangeFailed, name};
    }
    return {DefaultPrinterChoice::NoPdfPrinter, {}};
}
