#pragma once
// The card source's texts of the settings in force on the current day, from the current day's index session.
#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "app/data/model/CardRecords.h"

class CardDayList;
class CardIdentity;
class OpenCardSet;

class CardDaySettingsTexts
{
public:
    CardDaySettingsTexts(const OpenCardSet& set, const CardDayList& dayList, CardIdentity& identity);

    QString GetDayModeText();
    QString GetDayTreatPressureText();
    QString GetDayIPAPText();
    QString GetDaySettingB15Bits0To5Text();
    QString GetDaySettingB14Bits0To5Text();
    QString GetDayDUVRELLevelText();
    QString GetDayMaxPressureText();
    QString GetDaySettingB5Bit7Text();

private:
    // The settings bytes of the current day's session; nothing without one.
    std::optional<std::array<uint8_t, VelkData::kIndexSettingsSize>> CurrentDaySettings() const;

    const OpenCardSet& m_set;
    const CardDayList& m_dayList;
    CardIdentity& m_identity;
};
