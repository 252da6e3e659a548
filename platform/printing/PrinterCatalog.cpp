#include "platform/printing/PrinterCatalog.h"

#include <cups/cups.h>

namespace platform {
namespace {

// The destinations as libcups gives them (the user's lpoptions applied), freed on destruction.
class CupsDestinations
{
public:
    CupsDestinations() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests); }
    ~CupsDestinations() { cupsFreeDests(m_count, m_dests); }
    CupsDestinations(const CupsDestinations&) = delete;
    CupsDestinations& operator=(const CupsDestinations&) = delete;

    int count() const { return m_count; }
    cups_dest_t* dests() const { return m_dests; }
    // The printers themselves; instances ("queue/instance") are options of a printer, not printers.
    template <typename Visit>
    void forEachPrinter(Visit visit) const
    {
        for (int i = 0; i < m_count; ++i) {
            if (!m_dests[i].instance)
                visit(m_dests[i]);
        }
    }

private:
    cups_dest_t* m_dests = nullptr;
    int m_count = 0;
};

}  // namespace

QString CupsPrinterCatalog::DefaultPrinterName()
{
    const CupsDestinations destinations;
    QString name;
    destinations.forEachPrinter([&name](const cups_dest_t& dest) {
        if (dest.is_default && name.isEmpty())
            name = QString::fromUtf8(dest.name);
    });
    return name;
}

QStringList CupsPrinterCatalog::PrinterNames()
{
    const CupsDestinations destinations;
    QStringList names;
    destinations.forEachPrinter([&names](const cups_dest_t& dest) { names << QString::fromUtf8(dest.name); });
    return names;
}

bool CupsPrinterCatalog::SetDefaultPrinter(const QString& name)
{
    const CupsDestinations destinations;
    const QByteArray utf8 = name.toUtf8();
    cups_dest_t* chosen = cupsGetDest(utf8.constData(), nullptr, destinations.count(), destinations.dests());
    if (!chosen)
        return false;
    for (int i = 0; i < destinations.count(); ++i)
        destinations.dests()[i].is_default = 0;
    chosen->is_default = 1;
    // Writes the user's lpoptions file, as `lpoptions -d` does; the scheduler's own default stays as it is.
    return cupsSetDests2(CUPS_HTTP_DEFAULT, destinations.count(), destinations.dests()) == 0;
}

}  // namespace platform
