// The device set-up table of the current day.
#include "app/reports/CReportSections.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "app/reports/ReportTexts.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/TextFit.h"

#include <algorithm>
#include <cstdlib>

#include <utility>
#include <vector>

namespace {

constexpr int kSetupValueIndent = 76;
constexpr int kBrokenValueGap = 8;  // between a broken caption's second line and the value beside it

}  // namespace

std::vector<platform::CutText> CReportSections::DrawDeviceSetup(platform::DrawContext* dc, int x, int y,
                                                                     int lineHeight, int right, int bottom)
{
    std::vector<platform::CutText> cut;
    if (!dc || !gpData)
        return cut;
    CIDataIO& source = *gpData;
    // The table's rows: each a caption or a value.
    struct Row {
        bool value;
        QString text;
    };
    std::vector<Row> rows{{false, ReportText("DeviceSetupInformation")}, {false, ReportLabel("SerialNo")},
                          {true, source.GetSerialNo()}};
    if (source.IsSDCard()) {
        const bool kv2 = source.GetModelFamilyText() == u"Kv2";
        const QString mode = source.GetDayModeText();
        std::vector<std::pair<QString, QString>> pairs;
        auto withPressureUnit = [this](const char* key) { return ReportText(key) + pressureUnit; };
        auto duvrel = [&] { pairs.emplace_back(ReportLabel("SetDUVREL"), source.GetDayDUVRELLevelText()); };
        if (mode == u"CPAP") {
            pairs.emplace_back(ReportLabel("SetMode"), ReportText("SetCPAPMode"));
            pairs.emplace_back(withPressureUnit("TreatPressure"), source.GetDayTreatPressureText());
            duvrel();
        } else if (mode == u"AUTO" || mode == u"Titrate" || mode == u"AutoCPAP") {
            pairs.emplace_back(ReportLabel("SetMode"), mode);
            pairs.emplace_back(withPressureUnit("TreatPressure"), source.GetDayTreatPressureText());
            pairs.emplace_back(withPressureUnit(kv2 ? "SetPMAX" : "SetMAXAPAP"), source.GetDayMaxPressureText());
            duvrel();
        } else if (mode == u"AutoS") {
            pairs.emplace_back(ReportLabel("SetMode"), mode);
            pairs.emplace_back(withPressureUnit("SetEPAP"), source.GetDayTreatPressureText());
            pairs.emplace_back(withPressureUnit("SetIPAP"), source.GetDayIPAPText());
            pairs.emplace_back(withPressureUnit(kv2 ? "SetIPAPMAX" : "SetMAXIPAP"), source.GetDayMaxPressureText());
            duvrel();
        } else if (mode == u"S" || mode == u"S/T" || mode == u"T") {
            pairs.emplace_back(ReportLabel("SetMode"), mode);
            pairs.emplace_back(withPressureUnit("SetEPAP"), source.GetDayTreatPressureText());
            pairs.emplace_back(withPressureUnit("SetIPAP"), source.GetDayIPAPText());
            if (!(kv2 && mode == u"T"))
                duvrel();
        }
        for (const auto& [label, text] : pairs) {
            rows.push_back({false, label});
            rows.push_back({true, text});
        }
    }

    dc->SetTextAlign(platform::TA_LEFT);
    // A text wider than the room left of `right` is drawn whole where it can be: a value moves left towards the
    // captions, a caption breaks onto a second line (its value then stands at the end of that line where there
    // is room, so that the table keeps its length) or takes a face down to four fifths; only a text that fits
    // none of these is cut short with an ellipsis. The table is laid out once without drawing to count its
    // lines; where they do not fit above `bottom` at their pitch, they close up.
    int pitch = lineHeight;
    bool drawing = false;
    int line = y;
    int brokenEnd = 0;  // the end of the second line of the caption just broken, else 0
    const auto out = [&](int left, int top, const QString& text) {
        if (drawing)
            dc->TextOut(left, top, text);
    };
    const auto write = [&](int left, const QString& text) {
        const int brokenBefore = std::exchange(brokenEnd, 0);
        const int width = dc->GetTextExtent(text).cx;
        if (left > x && brokenBefore > 0 && brokenBefore + kBrokenValueGap + width <= right) {
            out(right - width, line - pitch, text);
            return;
        }
        if (right <= 0 || left + width <= right) {
            out(left, line, text);
            line += pitch;
            return;
        }
        if (left > x && x + width <= right) {
            out(right - width, line, text);
            line += pitch;
            return;
        }
        const platform::Font entry = dc->GetCurrentFont();
        const platform::TextFit fit = platform::FitText(*dc, text, right - left, 2, std::abs(entry.height) * 4 / 5);
        if (!fit.lines.isEmpty()) {
            platform::Font fitted = entry;
            fitted.height = entry.height < 0 ? -fit.height : fit.height;
            dc->SelectObject(fitted);
            for (const QString& part : fit.lines) {
                out(left, line, part);
                line += pitch;
            }
            if (fit.lines.size() == 2)
                brokenEnd = left + dc->GetTextExtent(fit.lines.back()).cx;
            dc->SelectObject(entry);
            return;
        }
        if (drawing)
            if (auto cutShort = platform::DrawCutShort(*dc, {left, line, right, line + dc->GetTextMetrics().tmHeight}, text))
                cut.push_back(std::move(*cutShort));
        line += pitch;
    };
    const auto lay = [&] {
        line = y;
        brokenEnd = 0;
        for (const Row& row : rows)
            write(row.value ? x + kSetupValueIndent : x, row.text);
    };
    lay();
    const int lines = (line - y) / lineHeight;
    if (bottom > 0 && lines > 1)
        pitch = std::clamp((bottom - y - dc->GetTextMetrics().tmHeight) / (lines - 1), 1, lineHeight);
    drawing = true;
    lay();
    return cut;
}
