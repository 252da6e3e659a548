/*
 * Produces texts for the therapy settings of the current day. The day comes from
 * CardDayList::CurrentDay; its date finds the index session through OpenCardSet::SessionOfDay, and
 * that session's settings bytes are copied into a fixed-size array. Each getter decodes one byte
 * or bit field of that copy. Every getter returns an empty string when there is no current day or
 * no matching session.
 */
#include "app/data/cardsource/CardDaySettingsTexts.h"

#include <algorithm>

#include "app/data/cardsource/CardDayList.h"
#include "app/data/cardsource/CardIdentity.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/TherapySettings.h"

using VelkData::TherapySettings;

CardDaySettingsTexts::CardDaySettingsTexts(const OpenCardSet& set, const CardDayList& dayList, CardIdentity& identity)
    : m_set(set), m_dayList(dayList), m_identity(identity)
{
}

std::optional<std::array<uint8_t, VelkData::kIndexSettingsSize>> CardDaySettingsTexts::CurrentDaySettings() const
{
    const auto day = m_dayList.CurrentDay();
    const auto session = day ? m_set.SessionOfDay(VelkData::DayDate(*day)) : std::nullopt;
    if (!session)
        return std::nullopt;
    std::array<uint8_t, VelkData::kIndexSettingsSize> settings{};
    // Any bytes the session's settings do not fill stay zero; its settings range must not be
    // longer than kIndexSettingsSize.
    std::ranges::copy(session->Settings(), settings.begin());
    return settings;
}

QString CardDaySettingsTexts::GetDayModeText()
{
    const auto settings = CurrentDaySettings();
    if (!settings)
        return {};
    // The high nibble of byte 13 selects the mode; values above 6 give an empty text.
    switch ((*settings)[13] >> 4) {
    case 0:
        return QStringLiteral("CPAP");
    case 1: {
        const QString serial = m_identity.GetSerialNo();
        // Mode 1 is named from the serial number's first letter.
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

QString CardDaySettingsTexts::GetDayTreatPressureText()
{
    const auto settings = CurrentDaySettings();
    return settings ? TherapySettings::FormatPressure((*settings)[1]) : QString();
}

QString CardDaySettingsTexts::GetDayIPAPText()
{
    const auto settings = CurrentDaySettings();
    // Adds byte 8 without its low two bits (the level that GetDayDUVRELLevelText reads) to byte 1.
    // Example: byte 1 = 16 and byte 8 = 0x0D give 16 + 3 = 19.
    return settings ? TherapySettings::FormatPressure((*settings)[1] + ((*settings)[8] >> 2)) : QString();
}

QString CardDaySettingsTexts::GetDaySettingB15Bits0To5Text()
{
    const auto settings = CurrentDaySettings();
    return settings ? QString::number((*settings)[15] & 0x3F) : QString();
}

QString CardDaySettingsTexts::GetDaySettingB14Bits0To5Text()
{
    const auto settings = CurrentDaySettings();
    return settings ? QString::number((*settings)[14] & 0x3F) : QString();
}

QString CardDaySettingsTexts::GetDayDUVRELLevelText()
{
    const auto settings = CurrentDaySettings();
    return settings ? QString::number((*settings)[8] & 3) : QString();
}

QString CardDaySettingsTexts::GetDayMaxPressureText()
{
    const auto settings = CurrentDaySettings();
    return settings ? TherapySettings::FormatPressure((*settings)[12]) : QString();
}

QString CardDaySettingsTexts::GetDaySettingB5Bit7Text()
{
    const auto settings = CurrentDaySettings();
    if (!settings)
        return {};
    // Only bit 7 of byte 5 is read.
    return (*settings)[5] & 0x80 ? QStringLiteral("Enable") : QStringLiteral("Disable");
}
