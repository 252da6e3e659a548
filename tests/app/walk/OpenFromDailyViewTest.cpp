// A second file opened from the daily view, as a user does it in the running program: a card set of May 2024
// opened into the daily view, then the toolbar's Open with the archive of 2012 picked in its dialog (the folder
// chosen through the folder picker), Ctrl+A and the statistics page. The view must show the new file's window,
// and the page's figures must stay within their period.
#include "tests/app/walk/OpenDialogAnswer.h"
#include "tests/app/walk/RunningProgram.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "app/views/daily/CCDiaily.h"
#include "platform/draw/RecordingContext.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

class SecondFileFromDailyView : public RunningProgram
{
protected:
    CCDiaily* Daily() const { return dynamic_cast<CCDiaily*>(m_frame->ActiveView()); }

    void Click(QWidget* widget, QPoint at)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
    }

    // The value written on the line of a label of the statistics page (the label ends with a colon).
    static std::optional<QString> ValueBeside(const std::vector<platform::RecordingContext::TextBox>& texts,
                                              const QString& label)
    {
        for (const auto& text : texts) {
            if (text.text != label + u':')
                continue;
            const auto* nearest = static_cast<const platform::RecordingContext::TextBox*>(nullptr);
            for (const auto& value : texts)
                if (value.box.top() == text.box.top() && value.box.left() > text.box.right() &&
                    (!nearest || value.box.left() < nearest->box.left()))
                    nearest = &value;
            if (nearest)
                return nearest->text;
        }
        return std::nullopt;
    }

};

TEST_F(SecondFileFromDailyView, TheArchivePickedWithTheToolbarsOpenBringsItsOwnWindow)
{
    const fs::path folder(m_files.path().toStdString());
    demo::DemoOptions cardOptions;
    cardOptions.nights = 31;
    cardOptions.lastNight = {2024, 5, 31};
    fs::create_directories(folder / "card");
    const fs::path card = demo::DemoCardSet(cardOptions).write(folder / "card", "DEMO");
    const QString archiveFolder = m_files.filePath(QStringLiteral("archive"));
    ASSERT_TRUE(QDir().mkpath(archiveFolder));
    demo::DemoArchive(demo::DemoArchiveOptions()).write(fs::path(archiveFolder.toStdString()) / "DEMO.USR");

    OpenFromTheHomePage(QString::fromStdString(card.string()));
    ASSERT_NE(Daily(), nullptr);
    ASSERT_EQ(Daily()->StartPicker()->date(), QDate(2024, 5, 1));
    ASSERT_EQ(Daily()->EndPicker()->date(), QDate(2024, 5, 31));
    // The user had narrowed the window to the last week of the card.
    Daily()->PeriodCombo()->setCurrentIndex(2);
    emit Daily()->PeriodCombo()->activated(2);
    ASSERT_EQ(Daily()->StartPicker()->date(), QDate(2024, 5, 25));

    // The Open dialog: the folder picked with its folder button, the archive's row chosen, Open.
    const OpenDialogAnswer openDialog(archiveFolder);
    QAction* open = ToolbarEntry(QStringLiteral("OpenArchive"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    Settle();
    ASSERT_EQ(openDialog.DialogsAnswered(), 1);
    ASSERT_EQ(m_frame->GetFilePath(), archiveFolder + QStringLiteral("/DEMO.USR"));
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    CCDiaily* daily = Daily();
    ASSERT_NE(daily, nullptr);

    // The view shows the archive's whole window, from its first period entry.
    const QDate first = gDataFirstDay.toQDate();
    const QDate last = gDataLastDay.toQDate();
    EXPECT_EQ(first.year(), 2012);
    EXPECT_EQ(daily->StartPicker()->date(), first);
    EXPECT_EQ(daily->EndPicker()->date(), last);
    EXPECT_EQ(daily->PeriodCombo()->currentIndex(), 0);

    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(daily, &selectAll);
    ASSERT_EQ(gpData->GetSelectedDayCount(), gpData->GetDayCount());
    Click(daily, QPoint(150, 270));  // the left panel's statistics entry
    ASSERT_EQ(gDailyPage, 11);
    platform::RecordingContext dc(daily->width(), daily->height(), false, platform::RecordingContext::Metrics::Faces);
    daily->Paint(dc);

    const QString period = gLanguageMap["startend"] + QStringLiteral(":  ") + first.toString(Qt::ISODate) + u' ' +
                           gLanguageMap["to"] + u' ' + last.toString(Qt::ISODate);
    EXPECT_TRUE(std::any_of(dc.texts().begin(), dc.texts().end(), [&](const auto& text) { return text.text == period; }))
        << period.toStdString();
    const std::optional<QString> days = ValueBeside(dc.texts(), gLanguageMap["StatisTotalDays"]);
    const std::optional<QString> used = ValueBeside(dc.texts(), gLanguageMap["StatisTotalUsedDays"]);
    const std::optional<QString> share = ValueBeside(dc.texts(), gLanguageMap["StatisUsedDaysPercent"]);
    ASSERT_TRUE(days && used && share);
    EXPECT_EQ(days->toInt(), first.daysTo(last) + 1);
    EXPECT_LE(used->toInt(), days->toInt());
    ASSERT_TRUE(share->endsWith(u'%')) << share->toStdString();
    EXPECT_LE(share->chopped(1).toDouble(), 100.0) << share->toStdString();
}

}  // namespace
