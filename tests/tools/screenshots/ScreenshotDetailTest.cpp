// The screenshot writer's detail view over both demo files: it is the one a double-click in the day list opens,
// showing the night's AHI as the list's row does.
#include "app/data/archivesource/CDataIO.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/detailview/CDetail.h"
#include "app/detailview/DetailScreen.h"
#include "app/globals/Globals.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/views/daily/CCDiaily.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageFile.h"
#include "platform/draw/RecordingContext.h"
#include "tests/support/ScratchHome.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"
#include "tools/screenshots/ScreenshotPages.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using platform::RecordingContext;

// Fills the global language map from the English file the views take their labels from. It copies
// the "cmH20" text to "UnKnowUnit" and sets the language id from the file name. A failed read
// stops only this helper, not the calling test.
void LoadEnglish()
{
    gLanguageMap.clear();
    ASSERT_EQ(ReadLanguageFile(QStringLiteral(QUILLON_LANGUAGE_DIR "/english.la"), &gLanguageMap), XmlReadOutcome::Read);
    gLanguageMap["UnKnowUnit"] = gLanguageMap["cmH20"];
    gLanguageId = *LanguageCommandOfFile(QStringLiteral("english.la"));
}

// The texts of the day list's row `row` right of the list (its value columns), from left to right.
QStringList RowValues(const RecordingContext& dc, int row, int panelX)
{
    // Keeps texts that start right of panelX - 30 and whose vertical middle lies in the row's
    // 24-pixel band from y = 124. Row 2, for example, covers 172 to 195. Blank texts are dropped.
    std::vector<const RecordingContext::TextBox*> values;
    for (const auto& text : dc.texts()) {
        const int middle = text.box.center().y();
        if (text.box.left() > panelX - 30 && middle >= 124 + 24 * row && middle < 124 + 24 * (row + 1) &&
            !text.text.trimmed().isEmpty())
            values.push_back(&text);
    }
    // Sorting by left edge puts the values in column order, whatever order they were drawn in.
    std::sort(values.begin(), values.end(), [](const auto* a, const auto* b) { return a->box.left() < b->box.left(); });
    QStringList texts;
    for (const auto* value : values)
        texts << value->text;
    return texts;
}

// The text the detail view writes on the line of its label `label`, right of it.
QString ValueBeside(const RecordingContext& dc, const QString& label)
{
    // Only the first text equal to the label is used.
    const auto found = std::find_if(dc.texts().begin(), dc.texts().end(),
                                    [&](const auto& text) { return text.text == label; });
    if (found == dc.texts().end())
        return QStringLiteral("(no label \"%1\")").arg(label);
    // A value counts as beside the label only when its top equals the label's exactly and it
    // starts right of the label's right edge. The first such text is returned. Both failure cases
    // return a descriptive string, so a mismatch message says what went wrong.
    for (const auto& text : dc.texts())
        if (text.box.top() == found->box.top() && text.box.left() > found->box.right())
            return text.text;
    return QStringLiteral("(nothing beside \"%1\")").arg(label);
}

// Runs the same check over either data source: Source is built from a ProgramSourceHost and
// installed as the global gpData.
template <class Source>
void ExpectDetailShowsTheRowsAhi(const QString& path)
{
    ProgramSourceHost host;
    Source source(host);
    CIDataIO* previous = gpData;
    gpData = &source;
    // The null shared_ptr's deleter puts the previous gpData back on every return, including the
    // early return of a failed ASSERT.
    const std::shared_ptr<void> restore(nullptr, [previous](void*) { gpData = previous; });
    // The selection range is widened so every day of the demo file falls inside it.
    gSelectFrom = quillon::DateTime(1970, 1, 1);
    gSelectTo = quillon::DateTime(2127, 12, 31);
    ASSERT_TRUE(source.Open(path));
    source.SelectAllDays(true);
    CCDiaily view(nullptr, DailyFrameLink{nullptr, [path] { return path; }, nullptr});
    view.resize(kScreenshotWidth, kScreenshotHeight);
    view.OnInitialUpdate();
    RecordingContext list(kScreenshotWidth, kScreenshotHeight);
    view.Paint(list);
    // A negative row means the list has no night with detail records.
    const int row = LastDetailRow(view, source);
    ASSERT_GE(row, 0) << "a night with detail records";
    const QStringList values = RowValues(list, row, view.PanelX());
    ASSERT_GE(values.size(), 6) << values.join(u' ').toStdString();
    const QString listAhi = values[5];  // start, mean, 95th percentile, leak, use, AHI

    const std::unique_ptr<CDetail> detail = OpenDetailByDoubleClick(view, row);
    EXPECT_EQ(gDayHasDetail, 1);
    DetailScreenState state = detail->State();
    RecordingContext shown(kScreenshotWidth, kScreenshotHeight);
    PaintDetailScreen(shown, state, kScreenshotWidth, kScreenshotHeight, &source, COperateXML(), gDayHasDetail != 0);
    // The detail screen's label is the translated "AHI" followed by a colon. Its value must match
    // the list row's AHI text exactly.
    EXPECT_EQ(ValueBeside(shown, gLanguageMap["AHI"] + u':').toStdString(), listAhi.toStdString());
    // Cleared so the next source starts from the same global state.
    gDayHasDetail = 0;
}

TEST(ScreenshotDetail, IsOpenedAsADoubleClickInTheDayListOpensIt)
{
    testsupport::ScratchHome home;
    LoadEnglish();
    QTemporaryDir folder;
    const std::string cardFolder = folder.filePath(QStringLiteral("card")).toStdString();
    QDir().mkpath(QString::fromStdString(cardFolder));
    // Both demo files are written into one temporary folder: the card set into its own "card"
    // subfolder and the archive as DEMO.USR. Each is then opened by its own source type.
    const QString card = QString::fromStdString(demo::DemoCardSet({}).write(cardFolder).string());
    const QString archive = folder.filePath(QStringLiteral("DEMO.USR"));
    ASSERT_TRUE(archivegen::writeFile(archive.toStdString(), demo::DemoArchive({}).build().bytes));
    {
        SCOPED_TRACE("demo card set");
        ExpectDetailShowsTheRowsAhi<CDataIOShell>(card);
    }
    {
        SCOPED_TRACE("demo archive");
        ExpectDetailShowsTheRowsAhi<CDataIO>(archive);
    }
}

}  // namespace
