// The chart control of the report views: a graph type, its categories (series), colours, legend lines,
// captions and value scale, drawn in one call into a screen, image or printer context inside a rectangle.
// Every drawing recomputes the layout; on a printing context fonts and fixed distances are scaled by 0.7.
//
// Graph types: 0 flat bars, 1 lines with markers, 2 flat pies, 3 scatter, 4 box-and-whisker, 20 flat stacked
// bars, 21 plain lines, 30 3-D bars, 31 3-D ribbons, 32 3-D pies, 320 3-D stacked columns. Any other number
// draws the frame, the title and a notice in the plot.
#pragma once

#include "app/charts/graph/CGraphDataColor.h"
#include "app/charts/graph/CGraphLegend.h"
#include "app/charts/graph/CGraphSeries.h"
#include "platform/draw/DrawContext.h"
#include "platform/hyphen/Hyphenation.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

struct BarValues;
struct CGraphPieLabel;

class CGraph {
public:
    explicit CGraph(int graphType);
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;
    ~CGraph();

    // Appends a category and takes it over; returns it for filling in values later. The group count only ever
    // rises to the series' data count at this moment.
    CGraphSeries* AddSeries(std::unique_ptr<CGraphSeries> series);
    int GetSeriesCount() const { return int(m_series.size()); }
    CGraphSeries* GetSeries(int index) const;

    void AddColor(int group, platform::COLORREF color);
    // The colour at position `index` (0 = first added), black past the last one.
    platform::COLORREF GetColor(int index) const;
    // Adds a legend line (not for scatter charts) and turns the legend on.
    void SetLegend(int group, const QString& text);

    void SetGraphTitle(const QString& title) { m_graphTitle = title; }
    // The face of the title font (the language table's "SystemFont"); empty leaves the choice to the font mapper.
    void SetTitleFace(const QString& face) { m_titleFace = face; }
    void SetXAxisLabel(const QString& label);
    void SetYAxisLabel(const QString& label) { m_yAxisLabel = label; }
    // The hyphenation patterns of the captions' language, by which the upward value caption breaks inside a word
    // too long for the plot's height; without them, only between the characters of a script without blanks.
    void SetHyphenation(const platform::Hyphenation& patterns) { m_hyphenation = &patterns; }
    // A step of 0 or less, or a maximum not above the minimum, leaves the chart without value ticks and data.
    void SetYAxisScale(int min, int max, int step);
    void SetXTickAngle(int degrees) { m_xTickAngle = degrees; }
    // Escapement of the category labels in tenths of a degree (the daily view's dated trends use 250).
    void SetXTickEscapement(int tenths) { m_xTickEscapement = tenths; }
    void SetXTickFontSize(int size) { m_xTickFontSize = size; }
    void SetYTickFontSize(int size) { m_yTickFontSize = size; }
    void SetDepthRatio(double ratio) { m_depthRatio = ratio; }
    void SetGridLines(int on) { m_gridLines = on; }
    void SetShowValues(int on) { m_showValues = on; }
    // Value-axis labels are divided by this when it is 2 or more (minutes shown as hours with 60).
    void SetYLabelDivisor(int divisor) { m_yLabelDivisor = divisor; }
    // Type 30 values are stored in units of 10^-decimals and labelled with that many decimals.
    void SetValueDecimals(int decimals) { m_valueDecimals = decimals; }

    // The fonts of a drawing on screen: the title at its full size (it shrinks only for a title too long for the
    // chart's width), the legend's wide and compact faces, and every size the value caption and the values over
    // 3-D bars (lying or upright) can be fitted to. What a program loads ahead of the first paint of its charts.
    std::vector<platform::Font> ScreenFonts() const;

    // Draws the whole chart into `rect` (null: the whole device). On a printer with mapToRect the chart is
    // drawn in a mapping whose origin is the rectangle's corner. The context's state is restored at the end.
    void DrawGraph(platform::DrawContext* dc, const platform::RECT* rect, bool mapToRect);

    // The layout of the last drawing, and the settings the renderers read.
    int GetGraphType() const { return m_graphType; }
    int GetAvailWidth() const { return m_availWidth; }
    int GetAvailHeight() const { return m_availHeight; }
    int GetPlotLeft() const { return m_plotLeft; }
    int GetPlotBottom() const { return m_plotBottom; }
    int GetPlotWidth() const { return m_plotWidth; }
    int GetPlotHeight() const { return m_plotHeight; }
    int GetDepth() const { return m_depth; }
    // The plot frame of the last drawing, lines included: the front box and back wall of a 3-D chart (types
    // 30, 31, 320), the axes' box of a flat one.
    QRect PlotFrame() const;
    int GetLegendWidth() const { return m_legendWidth; }
    int GetLastTickX() const { return m_lastTickX; }
    int GetLastTickY() const { return m_lastTickY; }
    int GetQuadrant() const { return m_quadrant; }
    int GetTickCount() const { return m_tickCount; }
    int GetMaxDataSets() const { return m_maxDataSets; }
    int GetTitleFontHeight() const { return m_titleFontHeight; }
    bool GetShowValues() const { return m_showValues != 0; }

private:
    // The drawing steps; each reads the layout worked out before it.
    int DrawFrame(platform::DrawContext* dc, const platform::RECT* rect, const QString& title);
    struct LegendLayout;
    // The legend's box and lines, wide or compact (`m_legendCompact`).
    LegendLayout LayOutLegend(platform::DrawContext* dc) const;
    // The legend box's left edge, where the plot ends; sets `m_legendWidth`.
    int LegendLeft(platform::DrawContext* dc);
    void DrawLegend(platform::DrawContext* dc);
    // The plot and what takes room beside it (the legend, the value caption's lines, the 3-D depth).
    void LayOutChart(platform::DrawContext* dc);
    void LayOutPlot(platform::DrawContext* dc);
    void FindQuadrant();
    void DrawFlatAxes(platform::DrawContext* dc);
    void DrawFlatValueTicks(platform::DrawContext* dc, const platform::Font& entryFont);
    void DrawFlatCategories(platform::DrawContext* dc, const platform::Font& entryFont);
    // Moves a flat plot right, narrowing it, where its first slanted category labels would reach left out of
    // the frame: they keep two pixels (on paper a quarter of a millimetre) inside its line.
    void KeepSlantedLabelsInFrame(platform::DrawContext* dc);
    // Takes the 3-D depth (a share of the plot's height) off the plot's width and height.
    void LayOut3DPlot();
    void Draw3DAxes(platform::DrawContext* dc);
    void DrawCaptions(platform::DrawContext* dc, bool threeD, const platform::Font& entryFont);
    void DrawSlantedLabel(platform::DrawContext* dc, int x, int y, const QString& text, const platform::Font& entryFont);
    void DrawByType(platform::DrawContext* dc);
    void DrawNotice(platform::DrawContext* dc);

    // Renderers.
    void DrawBarGraph(platform::DrawContext* dc);
    void DrawLineGraph(platform::DrawContext* dc);
    void DrawPieGraph(platform::DrawContext* dc);
    void DrawScatterGraph(platform::DrawContext* dc);
    void DrawBoxWhiskerGraph(platform::DrawContext* dc);
    void DrawStackedBarGraph(platform::DrawContext* dc);
    void DrawPlainLineGraph(platform::DrawContext* dc);
    void Draw3DBarGraph(platform::DrawContext* dc);
    void Draw3DLineGraph(platform::DrawContext* dc);
    void Draw3DPieGraph(platform::DrawContext* dc);
    // Writes the values over 3-D bars or stacks, all of them where each stands over its bar clear of the
    // others, lying or else upright, inside the room for values; else none.
    void WriteBarValues(platform::DrawContext* dc, const std::vector<BarValues>& bars);
    // The bars or stacks of a 3-D bar chart (types 30 and 320) on the scale of the drawing, with their values.
    std::vector<BarValues> ValueBars() const;
    // The height of the values' font and the gap they keep from each other and from other bars.
    std::pair<int, int> ValueFontAndGap(platform::DrawContext* dc) const;
    struct BarValuePlaces;
    // The places of the bars' values, all lying or all upright, and whether they all stand clear over their bars.
    BarValuePlaces PlaceBarValues(platform::DrawContext* dc, const std::vector<BarValues>& bars, bool upright) const;
    // Lying where they all stand so, else upright where they all stand so; else the lying places where they lack
    // only height, else the upright ones.
    BarValuePlaces ChooseBarValuePlaces(platform::DrawContext* dc, const std::vector<BarValues>& bars) const;
    // Whether the chart has values over 3-D bars that cannot all stand lying clear of each other over their bars.
    bool BarValuesCrowded(platform::DrawContext* dc) const;
    // Raises the value scale of a 3-D bar chart with values for the drawing under way, up to twice its range,
    // while its values would stand clear of each other over their bars but the highest lack room under the plot's
    // top.
    void RaiseScaleForValues(platform::DrawContext* dc);
    void Draw3DBox(platform::DrawContext* dc, int left, int top, int right, int bottom, platform::COLORREF color);
    void DrawPieLabels(platform::DrawContext* dc, std::vector<CGraphPieLabel>& labels, int cw, int lh);

    // Shared values of the renderers.
    bool HasScale() const { return m_yStep > 0 && m_yMax > m_yMin; }
    bool HasData() const;
    // The axes a chart type draws: none (pies), flat (0, 1, 3, 4, 20, 21) or 3-D with a back wall (30, 31, 320).
    enum class Axes { None, Flat, ThreeD };
    Axes AxesOfType() const;
    int SeriesSpacing() const { return m_plotWidth / GetSeriesCount(); }
    // Categories step by the whole pixels of the plot width over their count while that is at least two
    // pixels; below that each stands at its fractional place across the plot, so that a step of one pixel does
    // not leave nearly half the plot empty (and halve the room of the category labels) for want of a few pixels.
    // On flat axes they stand so too where the whole step would leave more than a tenth of the plot past the last
    // one (the plot then ends at the last category's edge).
    bool FractionalStep() const
    {
        if (GetSeriesCount() == 0 || m_plotWidth <= 0)
            return false;
        return SeriesSpacing() < 2 ||
               (AxesOfType() == Axes::Flat && (m_plotWidth % GetSeriesCount()) * 10 > m_plotWidth);
    }
    int UprightCaptionStart(platform::DrawContext* dc, const platform::Font& upward, int start, const QString& text);
    // The highest place of the upward value caption beside a plot of `plotHeight`: on the screen just under the
    // frame's top line, on paper a little over the plot, or under the frame's top line where it was planned
    // there (`m_captionLines`).
    int UprightCaptionTop(const platform::DrawContext* dc, int plotHeight) const;
    // The left edge of the widest value label beside the value axis.
    int ValueLabelsLeft(bool threeD) const;
    // What the upward value caption's lines leave free before the value labels: two pixels on the screen, on
    // paper more than a point.
    int CaptionGap(const platform::DrawContext* dc) const { return dc->IsPrinting() ? Scaled(8) : 2; }
    // How far under the category axis a slanted category label starts: clear of the tick row (three pixels on
    // the screen, half a millimetre on paper).
    int SlantedLabelDrop(const platform::DrawContext* dc) const { return dc->IsPrinting() ? 2 : 6; }
    // The axis captions' size before the value caption is fitted to its span.
    int CaptionSize(platform::DrawContext* dc, bool threeD) const;
    int SmallestScreenSize(platform::DrawContext* dc, const QString& text) const;
    // The lines the value caption is broken into where it does not fit its span in one line
    // (`m_captionLines`), the plot moved right where they need more room than lies between the frame and the
    // value labels.
    void PlanUprightCaption(platform::DrawContext* dc);
    int SeriesCentre(int i) const;     // i counted from 1
    int SeriesRightEdge(int i) const;  // the separator after category i
    // The height of the bars' value font: the tick font's, made smaller where the widest value in it would be
    // wider than `room`, so that neighbouring values do not run into each other.
    int ValueFontHeight(platform::DrawContext* dc, int room) const;
    // Where the values over 3-D bars may stand: inside the back wall, two blank pixels (on paper a quarter of a
    // millimetre) clear of its lines (and so right of the value axis, its numbers and the floor lines beside the
    // plot, below the back wall's top and left of the legend).
    QRect ValueRoom() const;
    // A bar or box width worked out from the step: at least one pixel where the step is fractional.
    int FigureWidth(int width) const { return FractionalStep() ? std::max(1, width) : width; }
    // Whether a category label drawn at x in the selected font keeps its distance from the last one written
    // (at lastX, INT_MIN for none); on a whole-pixel step every label is written that does not run into it.
    bool CategoryLabelFits(platform::DrawContext* dc, int x, int lastX, const QString& text) const;
    // Whether category `text` at x gets its tick and label, measured in the category font (slanted by the tick
    // angle where there is one); a label that is written becomes the last one. The entry font is selected again.
    bool TakeCategoryLabel(platform::DrawContext* dc, int x, const QString& text, const platform::Font& categoryFont,
                           const platform::Font& entryFont, int& lastLabelX) const;
    double ValueScale(int height) const { return double(height) / (m_yMax - m_yMin); }
    double Factor(const platform::DrawContext* dc) const;
    int Scaled(double distance) const { return int(distance * m_factor); }
    // The cell height of a chart text of `size`: scaled to the device, and on paper never below the face whose
    // em is 6 points.
    int TextHeight(double size) const { return std::max(Scaled(size), m_leastTextHeight); }

    double m_scale = 1.0;
    int m_xTickEscapement = 0;
    std::vector<std::unique_ptr<CGraphSeries>> m_series;
    const platform::RECT* m_drawRect = nullptr;
    int m_yStep = 10;
    int m_graphType;
    int m_availHeight = 0;
    int m_availWidth = 0;
    std::vector<CGraphDataColor> m_colors;
    QString m_yAxisLabel;
    QString m_xAxisLabel;
    const platform::Hyphenation* m_hyphenation = &platform::Hyphenation::OfLanguage({});
    int m_plotBottom = 0;
    int m_plotLeft = 0;
    int m_plotHeight = 0;
    int m_plotWidth = 0;
    // Sizes on screen: the title's and the axis captions' before they shrink to fit, and the legend's measure.
    static constexpr int kScreenTitleSize = 16;
    static constexpr int kScreenCaptionSize = 14;
    static constexpr int kLegendMeasureSize = 16;
    // The smallest size that fitting gives the upward value caption where it reaches down beside the category
    // labels; on the screen no value or caption goes below the size whose em is 8 points (a caption with
    // ideographs below the one whose ideographs ink 11 pixels, SmallestScreenSize), on paper none below the size
    // whose em is 6 points.
    static constexpr int kSmallestCaptionSize = 8;
    static constexpr int kSmallestScreenTextSize = 13;
    int m_yTickFontSize = 13;
    int m_xTickFontSize = 14;
    int m_legendFontSize = 14;
    int m_tickCount = 10;
    int m_yMin = 0;
    int m_yMax = 100;
    int m_maxDataSets = 0;
    CGraphLegend m_legend;
    int m_showLegend = 0;
    int m_legendWidth = 0;
    int m_xTickAngle = 0;
    int m_xAxisLabelLen = 0;
    QString m_graphTitle;
    QString m_titleFace;
    int m_gridLines = 0;
    int m_legendMaxLen = 0;
    int m_lastTickY = 0;
    int m_lastTickX = 0;
    int m_depth = 0;
    double m_depthRatio = 0.05;
    int m_quadrant = 1;
    int m_showValues = 0;
    int m_yLabelDivisor = 1;
    int m_valueDecimals = 0;

    // Of the drawing under way.
    double m_factor = 1.0;
    int m_leastTextHeight = 0;  // the least cell height of a text (on paper: an em of 6 points)
    int m_leastTextGap = 0;     // the least room between labels on a line (on paper: half a millimetre)
    bool m_legendCompact = false;  // the legend's texts broken between words in a smaller face, for the plot's room
    bool m_captionBelowPlot = false;  // the value caption reaches down beside the category labels
    int m_titleFontHeight = 0;
    int m_frameTop = 0;  // the frame's top line beside the title's tab
    int m_frameInnerLeft = 0;  // the first pixel inside the frame's left line
    int m_slantedLabelRoom = 0;  // how far the plot moved right for its first slanted labels
    int m_captionFaceHeight = 0;  // of the value caption broken onto `m_captionLines` (none: one line)
    QStringList m_captionLines;
};
