#pragma once
// The card source's text blocks of the printed report pages: the patient block, the one-day report that heads
// the printed detail page and the statistics summary that heads the daily view's printed pages; and the date and
// serial number texts they show.
#include <string>

#include <QString>

namespace platform {
class DrawContext;
}
namespace VelkData {
class TherapySettings;
}

class CardDayList;
class CardDaySettingsTexts;
class CardDayValues;
class CardDetailCharts;
class CardIdentity;
class ISourceHost;
class OpenCardSet;

class CardReportPages
{
public:
    // The other parts of the source whose texts the pages show.
    struct Parts
    {
        CardIdentity& identity;
        CardDayList& dayList;
        CardDayValues& values;
        CardDaySettingsTexts& daySettings;
        CardDetailCharts& charts;
        const VelkData::TherapySettings& settings;
    };

    CardReportPages(const OpenCardSet& set, ISourceHost& host, Parts parts);

    void DrawPatientInfo(platform::DrawContext* dc, int x, int y);
    bool DrawDailyReport(platform::DrawContext* dc, int x, int y, int width, int height, int unused1, int unused2,
                         int unused3, int unused4, int unused5, int unused6, int textTop, int reportFlag);
    QString FormatDate(int year, int month, int day);
    void DrawStatisticsSummary(platform::DrawContext* dc, int x, int y, int width);
    QString FormatSerialNo(const std::string& serial);

private:
    void DrawDayDate(platform::DrawContext* dc, int x, int y, bool withWeekday);
    QString PatientBmiText();
    void SelectReportFont(platform::DrawContext* dc);
    void DrawDailySettingsLines(platform::DrawContext* dc, int labelX, int valueX, int top);

    const OpenCardSet& m_set;
    ISourceHost& m_host;
    CardIdentity& m_identity;
    CardDayList& m_dayList;
    CardDayValues& m_values;
    CardDaySettingsTexts& m_daySettings;
    CardDetailCharts& m_charts;
    const VelkData::TherapySettings& m_settings;
};
