#pragma once
// The system's printers as the program sees them: the default printer, the printers in their listed order,
// and a change of the default. The CUPS catalogue reads and writes the user's own default (the one that
// `lpoptions -d` sets, kept in the user's lpoptions file); the server-wide default is never changed.
#include <QString>
#include <QStringList>

namespace platform {

class PrinterCatalog
{
public:
    PrinterCatalog() = default;
    PrinterCatalog(const PrinterCatalog&) = delete;
    PrinterCatalog& operator=(const PrinterCatalog&) = delete;
    virtual ~PrinterCatalog() = default;

    // The default printer's name; empty when there is none.
    virtual QString DefaultPrinterName() = 0;
    // Every printer's name in the order the system lists them.
    virtual QStringList PrinterNames() = 0;
    // Makes `name` the user's default printer; false when the printer is unknown or the change was not stored.
    virtual bool SetDefaultPrinter(const QString& name) = 0;
};

// The CUPS catalogue of the server that libcups reaches (CUPS_SERVER or the client configuration).
class CupsPrinterCatalog : public PrinterCatalog
{
public:
    QString DefaultPrinterName() override;
    QStringList PrinterNames() override;
    bool SetDefaultPrinter(const QString& name) override;
};

}  // namespace platform
