/*
 * Draws the value scale beside each channel strip: a frame, dotted grid lines and labels
 * right-aligned at x 194. ReadScaleStyle collects from the source what the scales depend on.
 * SpecFor turns a channel id, that style and the strip height into labels and grid offsets.
 * DrawChannelScale draws the spec between saving and restoring the context state.
 */
#include "app/detailview/DetailScales.h"

#include "app/detailview/DetailChannels.h"
#include "app/globals/Globals.h"
#include "CIDataIO.h"
#include "platform/draw/DrawContext.h"

#include <vector>

using platform::RGB;

namespace {

constexpr int kLabelRight = 194;
// Each label's top stands 8 units above the line it marks.
constexpr int kLabelRise = 8;

// One grid line: its offset below the strip top and its label (none when empty).
struct GridLine
{
    int offset;
    QString label;
};

struct ScaleSpec
{
    QString topLabel;
    QString bottomLabel;
    std::vector<GridLine> lines;
    bool frameAndLabels = true;  // leak: not for a strip of no height
    bool edgeLabels = true;      // SpO2, rate and pulse: only for wide devices
    bool grid = true;            // SpO2, rate and pulse: only for a strip of some height
};

QString Number(int value)
{
    return QString::number(value);
}

ScaleSpec PressureSpec(const ScaleStyle& style, int h)
{
    ScaleSpec spec;
    spec.bottomLabel = QStringLiteral(" 0");
    // The single-level scale is 0 to 20 in eight bands. Example h 160: k = 2 gives offset 40 and
    // label "15"; k = 1 gives offset 20 and label "17.5", shown only in print.
    if (!style.pressure.bilevel) {
        spec.topLabel = QStringLiteral("20");
        for (int k = 1; k <= 7; ++k) {
            // Example: k = 3 gives 125 tenths, which prints as Number(12) + ".5".
            const int tenths = 200 - 25 * k;
            QString label;
            if (k % 2 == 0)
                label = Number(tenths / 10);
            else if (style.printing)
                label = Number(tenths / 10) + QStringLiteral(".5");
            spec.lines.push_back({k * 5 * h / 40, label});
        }
    } else if (!style.pressure.cardSource) {
        spec.topLabel = QStringLiteral("30");
        for (int k = 1; k <= 5; ++k)
            spec.lines.push_back({k * 5 * h / 30, Number(30 - 5 * k)});
    } else {
        // A card bilevel scale tops at the source's maximum and has no top label; its first line
        // sits at offset 0. Example maximum 25: lines at 0, h/5 and so on, labelled 25, 20, 15, 10
        // and 5.
        const int maximum = style.pressure.maximum > 0 ? style.pressure.maximum : 30;
        const int n = maximum / 5;
        for (int i = 0; i < n; ++i)
            spec.lines.push_back({i * 5 * h / maximum, Number((n - i) * 5)});
    }
    return spec;
}

ScaleSpec SpecFor(int id, const ScaleStyle& style, int h)
{
    // On screen with layoutBits 3, the apnea and rate scales keep only some of their labels.
    const bool narrowScreen = !style.printing && style.layoutBits == 3;
    ScaleSpec spec;
    switch (id) {
    case kChannelPressure:
        return PressureSpec(style, h);
    case kChannelLeak:
        // The leak frame and labels drop out when h is 0, while the grid stays on. Example h 100:
        // lines at 25, 50 and 75, labelled 120, 80 and 40.
        spec = {QStringLiteral("160"), QStringLiteral("0"), {}, h != 0};
        for (int k = 1; k <= 3; ++k)
            spec.lines.push_back({k * (h / 4), Number(160 - 40 * k)});
        break;
    case kChannelApnea:
        spec = {QStringLiteral("60"), QStringLiteral("0"), {}};
        for (int k = 1; k <= 5; ++k) {
            const bool labelled = !narrowScreen || k == 2 || k == 4;
            // Offsets use 1/256 fixed point plus 1. Example h 120: (120 * 256) / 6 = 5120 gives
            // 21, 41, 61, 81 and 101, labelled 50 down to 10. A narrow screen keeps only 40 and
            // 20.
            spec.lines.push_back({k * ((h * 256) / 6) / 256 + 1, labelled ? Number(6 - k) + QLatin1Char('0') : QString()});
        }
        break;
    case kChannelSpO2:
        // The top and bottom labels show only for a wide device, and the grid only for a strip of
        // some height.
        spec = {QStringLiteral("100"), QStringLiteral("50"), {}, true, style.wideDevice, h > 0};
        for (int k = 1; k <= 4; ++k)
            spec.lines.push_back({k * (h / 5), Number(100 - 10 * k)});
        break;
    case kChannelTidalVolume:
        spec = {QStringLiteral("2000"), QStringLiteral(" 0"), {}};
        for (int k = 1; k <= 7; ++k)
            spec.lines.push_back({k * 5 * h / 40, k % 2 == 0 ? Number(2000 - 250 * k) : QString()});
        break;
    case kChannelRespRate:
        spec = {QStringLiteral("60"), QStringLiteral("0"), {}, true, style.wideDevice, h > 0};
        for (int k = 1; k <= 3; ++k)
            spec.lines.push_back({k * (h / 4), !narrowScreen || k == 2 ? Number(60 - 15 * k) : QString()});
        break;
    case kChannelPulse:
        spec = {QStringLiteral("180"), QStringLiteral("30"), {}, true, style.wideDevice, h > 0};
        for (int k = 1; k <= 4; ++k)
            spec.lines.push_back({k * (h / 5), Number(180 - 30 * k)});
        break;
    default:
        break;
    }
    return spec;
}

void Label(platform::DrawContext& dc, int lineY, const QString& text)
{
    // Empty labels are skipped, such as the odd tidal-volume lines and the screen's pressure half
    // steps.
    if (!text.isEmpty())
        dc.TextOut(kLabelRight, lineY - kLabelRise, text);
}

}  // namespace

ScaleStyle ReadScaleStyle(CIDataIO* source, bool printing, int layoutBits)
{
    ScaleStyle style;
    style.printing = printing;
    style.layoutBits = layoutBits;
    // Without a source only printing and layoutBits are set.
    if (!source)
        return style;
    const int type = source->GetDeviceTypeCode() & 0xFF;
    style.wideDevice = (type & 0xA0) != 0;
    // A nonzero gIsBilevel makes the pressure scale bilevel whatever the source's type.
    style.pressure.bilevel = type == 0xF2 || type == 0xE2 || gIsBilevel != 0;
    style.pressure.cardSource = source->IsSDCard() != 0;
    // The maximum is read as trimmed text; text that is not a number gives 0 from toInt, and any
    // value of 0 or less falls back to 30.
    if (style.pressure.bilevel && style.pressure.cardSource) {
        const QString family = source->GetModelFamilyText();
        if (family == QLatin1String("Kv1BPAP"))
            style.pressure.maximum = source->GetMaxPressureClassText().trimmed().toInt();
        else if (family == QLatin1String("Kv2"))
            style.pressure.maximum = source->GetMaxPressureLimitText().trimmed().toInt();
        if (style.pressure.maximum <= 0)
            style.pressure.maximum = 30;
    }
    return style;
}

void DrawChannelScale(platform::DrawContext& dc, int id, const ScaleStyle& style, int width, int height, int top)
{
    const ScaleSpec spec = SpecFor(id, style, height);
    const int saved = dc.SaveDC();
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(RGB(128, 64, 64));
    dc.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    // The order matters: frame first, then the grid over it, then the labels beside it.
    if (spec.frameAndLabels) {
        dc.SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, RGB(192, 192, 192)));
        dc.SelectObject(platform::Brush::Null());
        dc.Rectangle(kPlotLeft, top, kPlotLeft + width, top + height);
    }
    if (spec.grid) {
        dc.SelectObject(platform::Pen::Create(platform::PS_DOT, 1, RGB(208, 208, 208)));
        for (const GridLine& line : spec.lines) {
            dc.MoveTo(kPlotLeft, top + line.offset);
            dc.LineTo(kPlotLeft + width, top + line.offset);
        }
    }
    if (spec.frameAndLabels) {
        if (spec.edgeLabels) {
            Label(dc, top, spec.topLabel);
            Label(dc, top + height, spec.bottomLabel);
        }
        for (const GridLine& line : spec.lines)
            Label(dc, top + line.offset, line.label);
    }
    dc.RestoreDC(saved);
}
