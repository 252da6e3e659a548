/*
 * Gives report tests fixed inputs and a way to read back what was drawn. ScopedReportGlobals swaps
 * the program's source pointer, language table and panel width for its lifetime, filling the table
 * through EnglishTexts, so it must exist before any drawing that reads those globals.
 * ScriptedSource answers each query from a public field or a fixed "v:" string and logs percentile
 * requests and summary draws; ArchiveLikeSource reports no card and throws from the card-only
 * queries. DrawnTexts turns a recording context's entries into positioned texts with their draw
 * state, and FindText picks the first one by content.
 */
#pragma once
// What the report tests share: the English language table as the program loads it, the program globals the
// report parts read (set for one test and restored after it), scripted sources for both kinds of data, and
// the texts drawn on a recording context.
#include "app/globals/Globals.h"
#include "platform/draw/RecordingContext.h"
#include "tests/support/MinimalSource.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <stdexcept>
#include <string>
#include <vector>

namespace reportstest {

// The English texts of the shipped language file, with the pressure unit the host derives after a load.
inline LanguageMap EnglishTexts()
{
    LanguageMap texts;
    QFile file(QStringLiteral(QUILLON_LANGUAGE_DIR "/english.la"));
    // A missing file throws, so a test fails at setup instead of drawing with an empty table.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("english.la not found");
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement()) {
        // The root element has no text of its own; continuing lets the next readNextStartElement
        // step into its children, while readElementText consumes each entry up to its end tag.
        if (xml.name() == u"Language")
            continue;
        const std::string key = xml.attributes().value(QStringLiteral("key")).toString().toStdString();
        texts[key] = xml.readElementText();
    }
    // Set after the loop, so it overrides any file entry with the same key.
    texts["UnKnowUnit"] = QStringLiteral("cmH2O");
    return texts;
}

// Sets the source, the language table and the daily view's panel width for one test.
class ScopedReportGlobals
{
public:
    // The initializer list saves the current values before the body replaces them; nested scopes
    // therefore restore in reverse order, each putting back what the outer one set, and the
    // deleted copy keeps each saved set restored exactly once.
    explicit ScopedReportGlobals(CIDataIO* source, int panelWidth = 276)
        : m_source(gpData), m_texts(gLanguageMap), m_panelWidth(gDailyPanelWidth)
    {
        gpData = source;
        gLanguageMap = EnglishTexts();
        gDailyPanelWidth = panelWidth;
    }
    ~ScopedReportGlobals()
    {
        gpData = m_source;
        gLanguageMap = m_texts;
        gDailyPanelWidth = m_panelWidth;
    }
    ScopedReportGlobals(const ScopedReportGlobals&) = delete;
    ScopedReportGlobals& operator=(const ScopedReportGlobals&) = delete;

private:
    CIDataIO* m_source;
    LanguageMap m_texts;
    int m_panelWidth;
};

inline PackedDate Packed(int year, int month, int day)
{
    // Year minus 2000 from bit 9, month in bits 5 to 8, day in bits 0 to 4: Packed(2024, 5, 20) =
    // 24<<9 | 5<<5 | 20 = 12288 + 160 + 20 = 12468.
    return static_cast<PackedDate>((year - 2000) << 9 | month << 5 | day);
}

// A source whose answers the test sets; values read "v:" + the operation's name.
class ScriptedSource : public MinimalSource
{
public:
    // The defaults describe a Kv2 card with every capability field 0, 3 used days and 2 days over
    // four hours, and no selected range.
    int card = 1;
    QString family = QStringLiteral("Kv2");
    int modeCapabilities = 0;
    int bilevelSubtype = 0;
    int oximetry = 0;
    int ventilation = 0;
    int featureFlags = 0;
    int therapyTypeBits = 0;
    int deviceTypeCode = 0;
    int modelWord = 0;
    QString dayMode;
    QString usedDays = QStringLiteral("3");
    QString over4h = QStringLiteral("2");
    QString rangeText;
    PackedDate firstSelected = 0xFFFF;
    PackedDate lastSelected = 0xFFFF;
    int dayCount = 0;
    int selectedDays = 0;
    // percentilesAsked logs each GetLeakPercentileText argument in call order; calls logs each
    // summary draw with its arguments.
    std::vector<uint32_t> percentilesAsked;
    std::vector<std::string> calls;

    int IsSDCard() override { return card; }
    QString GetModelFamilyText() override { return family; }
    int GetModeCapabilities() override { return modeCapabilities; }
    int GetBilevelSubtype() override { return bilevelSubtype; }
    int HasOximetry() override { return oximetry; }
    int HasVentilationData() override { return ventilation; }
    int GetFeatureFlags() override { return featureFlags; }
    int GetTherapyTypeBits() override { return therapyTypeBits; }
    int GetDeviceTypeCode() override { return deviceTypeCode; }
    int GetModelWord() override { return modelWord; }
    int GetDayCount() override { return dayCount; }
    int GetSelectedDayCount() override { return selectedDays; }
    QString GetSelectedRangeText() override { return rangeText; }
    void GetSelectedDateRange(PackedDate* first, PackedDate* last) override
    {
        *first = firstSelected;
        *last = lastSelected;
    }
    QString GetSerialNo() override { return QStringLiteral("SN1234"); }
    QString GetDayModeText() override { return dayMode; }
    QString GetDayTreatPressureText() override { return QStringLiteral("v:treat"); }
    QString GetDayIPAPText() override { return QStringLiteral("v:ipap"); }
    QString GetDayMaxPressureText() override { return QStringLiteral("v:max"); }
    QString GetDayDUVRELLevelText() override { return QStringLiteral("v:duvrel"); }
    QString GetUsedDaysText() override { return usedDays; }
    QString GetDaysOver4hText() override { return over4h; }
    QString GetDaysUnder4hText() override { return QStringLiteral("v:under4h"); }
    QString GetAvgDailyUsageText() override { return QStringLiteral("v:usage"); }
    QString GetLeakPercentileText(uint32_t percent) override
    {
        percentilesAsked.push_back(percent);
        return QStringLiteral("v:percentile");
    }
    void DrawStatisticsSummary(platform::DrawContext* dc, int x, int y, int width) override
    {
        calls.push_back("DrawStatisticsSummary(" + std::to_string(x) + "," + std::to_string(y) + "," +
                        std::to_string(width) + ")");
        // Draws "summary" at y - 40, which can be negative for small y; DrawnTexts accepts signed
        // coordinates.
        dc->TextOut(x, y - 40, QStringLiteral("summary"));
    }
};

// An archive source: asking it anything only the card source answers throws.
class ArchiveLikeSource : public ScriptedSource
{
public:
    ArchiveLikeSource() { card = 0; }
    // Being [[noreturn]], it lets the value-returning overrides below end without a return
    // statement.
    [[noreturn]] static void CardOnly() { throw quillon::NotSupported(0); }
    // Queries not overridden here, such as GetSerialNo, GetFeatureFlags and the day counts, still
    // answer from ScriptedSource.
    QString GetModelFamilyText() override { CardOnly(); }
    int GetModeCapabilities() override { CardOnly(); }
    int GetBilevelSubtype() override { CardOnly(); }
    int HasOximetry() override { CardOnly(); }
    int HasVentilationData() override { CardOnly(); }
    int GetTherapyTypeBits() override { CardOnly(); }
    QString GetDayModeText() override { CardOnly(); }
    QString GetLeakPercentileText(uint32_t) override { CardOnly(); }
    QString GetAvgAIText() override { CardOnly(); }
    QString GetAvgHIText() override { CardOnly(); }
    QString GetAvgOAIText() override { CardOnly(); }
    QString GetAvgCAIText() override { CardOnly(); }
    QString GetAvgSpO2Text() override { CardOnly(); }
    QString GetAvgTidalVolumeText() override { CardOnly(); }
    QString GetAvgMinuteVentText() override { CardOnly(); }
    QString GetAvgRespRateText() override { CardOnly(); }
};

// One TextOut call: its coordinates and text as recorded, and the context's state string logged
// with it, which holds the colour TitlesOf looks for.
struct DrawnText
{
    int x;
    int y;
    QString text;
    QString state;
};

// The texts drawn, in order, from calls "TextOut(x,y,"text")".
inline std::vector<DrawnText> DrawnTexts(const QStringList& calls, const QStringList& states = {})
{
    // Signed coordinates are allowed, and the text group is greedy and matches across newlines, so
    // texts with quotes or line breaks are captured whole up to the final quote and bracket.
    static const QRegularExpression pattern(QString::fromLatin1(R"re(^TextOut\((-?\d+),(-?\d+),"(.*)"\)$)re"),
                                            QRegularExpression::DotMatchesEverythingOption);
    std::vector<DrawnText> texts;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const auto match = pattern.match(calls[i]);
        // Non-TextOut calls are skipped but still advance i, keeping each text paired with its own
        // state; calls past the end of states get an empty state.
        if (match.hasMatch())
            texts.push_back({match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3),
                             i < states.size() ? states[i] : QString()});
    }
    return texts;
}

inline std::vector<DrawnText> DrawnTexts(const platform::RecordingContext& dc)
{
    QStringList calls;
    QStringList states;
    // Calls and states are collected in parallel, so index i in each belongs to the same entry.
    for (const auto& entry : dc.entries()) {
        calls << entry.call;
        states << entry.state;
    }
    return DrawnTexts(calls, states);
}

inline const DrawnText* FindText(const std::vector<DrawnText>& texts, const QString& text)
{
    // Returns the first match in draw order as a pointer into texts, valid only while that vector
    // lives, or nullptr when nothing matches.
    for (const DrawnText& drawn : texts) {
        if (drawn.text == text)
            return &drawn;
    }
    return nullptr;
}

}  // namespace reportstest
