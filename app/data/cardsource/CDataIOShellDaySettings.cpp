// The card source's texts of the settings in force on the current day, from the current day's index session.
#include "app/data/cardsource/CDataIOShell.h"
#include "app/data/model/CardDayRecord.h"

using VelkData::TherapySettings;

// This gives nullopt when there is no current day or no session for its date. Otherwise the
// session's settings bytes are copied into a fixed array that the text getters index.
std::optional<std::array<uint8_t, VelkData::kIndexSettingsSize>> CDataIOShell::CurrentDaySettings() const
{
    const auto day = CurrentDay();
    const auto session = day ? SessionOfDay(VelkData::DayDate(*day)) : std::nullopt;
    if (!session)
        return std::nullopt;
    std::array<uint8_t, VelkData::kIndexSettingsSize> settings{};
    std::ranges::copy(session->Settings(), settings.begin());
    return settings;
}

QString CDataIOShell::GetDayModeText()
{
    const auto settings = CurrentDaySettings();
    if (!settings)
        return {};
    // The mode is the high nibble of settings byte 13. Codes 0 to 6 have texts; any other code
    // gives empty text.
    switch ((*settings)[13] >> 4) {
    case 0:
        return QStringLiteral("CPAP");
    case 1: {
        const QString serial = GetSerialNo();
        // For code 1 the text depends on the serial number: one starting with 'Y' or 'U' shows
        // "AutoCPAP", any other shows "AUTO".
        const bool autoCpap = serial.startsWith(u'Y') || serial.startsWith(u'U');
        return autoCpap ? QStringLiteral("AutoCPAP") : QStringLiteral("AUTO");
    }
    case 2:
        return QStringLiteral("S");
    case 3:
        return QStringLiteral("S/T");
    case 4:
        return QStringLiteral("T");
    case 5:
        return QStringLiteral("Titrate");
    case 6:
        return QStringLiteral("AutoS");
    default:
        return {};
    }
}

QString CDataIOShell::GetDayTreatPressureText()
{
    const auto settings = CurrentDaySettings();
    return settings ? TherapySettings::FormatPressure((*settings)[1]) : QString();
}

QString CDataIOShell::GetDayIPAPText()
{
    const auto settings = CurrentDaySettings();
    // IPAP is byte 1 plus the upper six bits of byte 8. Example: byte 1 of 16 and byte 8 of 0x1A
    // give 16 + 6 = 22.
    return settings ? TherapySettings::FormatPressure((*settings)[1] + ((*settings)[8] >> 2)) : QString();
}

QString CDataIOShell::GetDaySettingB15Bits0To5Text()
{
    const auto settings = CurrentDaySettings();
    // Bytes 15 and 14 show only their low six bits, as plain numbers.
    return settings ? QString::number((*settings)[15] & 0x3F) : QString();
}

QString CDataIOShell::GetDaySettingB14Bits0To5Text()
{
    const auto settings = CurrentDaySettings();
    return settings ? QString::number((*settings)[14] & 0x3F) : QString();
}

QString CDataIOShell::GetDayDUVRELLevelText()
{
    const auto settings = CurrentDaySettings();
    // The level is the low two bits of byte 8, the bits that IPAP leaves out.
    return settings ? QString::number((*settings)[8] & 3) : QString();
}

QString CDataIOShell::GetDayMaxPressureText()
{
    const auto settings = CurrentDaySettings();
    return settings ? TherapySettings::FormatPressure((*settings)[12]) : QString();
}

QString CDataIOShell::GetDaySettingB5Bit7Text()
{
    const auto settings = CurrentDaySettings();
    if (!settings)
        return {};
    // Only bit 7 of byte 5 matters; the other bits are ignored.
    return (*settings)[5] & 0x80 ? QStringLiteral("Enable") : QStringLiteral("Disable");
}
