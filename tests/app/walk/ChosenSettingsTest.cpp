// Settings chosen while a file is open stay chosen: the language picked in the Options menu while the daily view
// or the detail view is shown, and what another writer stored meanwhile (the data folder, the units, the shown
// invalid days), survive going Home, closing the program and its next start.
#include "tests/app/walk/RunningProgram.h"
#include "tests/support/ThisTestAgain.h"

#include "app/globals/Globals.h"
#include "tests/support/ScratchHome.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr unsigned kGermanCommand = 50505;
// Set in the process that walks as far as closing the program.
constexpr const char* kClosingWalkVariable = "QUILLON_TEST_CLOSING_WALK";

struct Walk
{
    const char* name;
    bool inDetailView;  // the language is chosen while the detail view of a day is shown
};

class ChosenSettings : public RunningProgram, public testing::WithParamInterface<Walk>
{
protected:
    void Press(QWidget* widget, QPoint at, QEvent::Type type = QEvent::MouseButtonPress)
    {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
        Settle();
    }

    std::string Stored(const char* column) const
    {
        const QStringList values = QueryColumn(QStringLiteral("SELECT %1 FROM velksystem").arg(QLatin1String(column)));
        return values.size() == 1 ? values.front().toStdString() : "<" + std::to_string(values.size()) + " rows>";
    }

    void ExpectStoredChoices(const std::string& when) const
    {
        EXPECT_EQ(Stored("language"), "Deutsch.la") << when;
        EXPECT_EQ(Stored("ishPa"), "1") << when;
        EXPECT_EQ(Stored("isShowInvalid"), "1") << when;
        EXPECT_EQ(Stored("dirpath"), "/copies/elsewhere/") << when;
    }

    // Chooses the language in the view of the walk, with another writer storing the rest meanwhile, and goes Home.
    void ChooseAndGoHome()
    {
        demo::DemoOptions options;
        options.nights = 14;
        options.lastNight = {2024, 5, 31};
        // In the home, which the test that started this process removes.
        const fs::path card = demo::DemoCardSet(options).write(fs::path(HomePath().toStdString()), "DEMO");
        OpenFromTheHomePage(QString::fromStdString(card.string()));
        ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
        ASSERT_NE(Stored("language"), "Deutsch.la");

        if (GetParam().inDetailView) {
            // A double click on the list's first row opens that day in the detail view.
            Press(m_frame->ActiveView(), QPoint(400, 136), QEvent::MouseButtonDblClick);
            ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DETAIL);
        }
        QAction* german = MenuEntry(QStringLiteral("LangGerman"));
        ASSERT_NE(german, nullptr);
        german->trigger();
        Settle();
        StoreElsewhere("UPDATE velksystem SET ishPa = 1, isShowInvalid = 1, dirpath = '/copies/elsewhere/';");
        ASSERT_EQ(Stored("language"), "Deutsch.la");

        if (GetParam().inDetailView) {
            CView* detail = m_frame->ActiveView();
            Press(detail, QPoint(detail->width() - 10, 15));  // the back icon
            ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
        }
        CView* daily = m_frame->ActiveView();
        Press(daily, QPoint(daily->width() - 10, 15));  // the home icon
        ASSERT_EQ(m_frame->CurrentViewId(), VIEW_HOME);
        ExpectStoredChoices("after Home");
    }

    // Closing ends the process: the walk runs as far as closing in a fresh process of this test program, with only
    // this test selected, in this test's home. What went wrong with that process; empty when it ended with 0.
    std::string WalkAndCloseInAFreshProcess()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kClosingWalkVariable), QStringLiteral("1"));
        environment.insert(QString::fromLatin1(testsupport::kGivenHomeVariable), HomePath());
        return RunThisTestAgain(environment);
    }
};

TEST_P(ChosenSettings, SurviveHomeClosingAndTheNextStart)
{
    if (qEnvironmentVariableIsSet(kClosingWalkVariable)) {
        ChooseAndGoHome();
        if (HasFatalFailure())
            return;
        m_files.remove();  // closing ends the process before any folder of its own is removed
        m_frame->close();
        ADD_FAILURE() << "closing did not end the process";
        return;
    }
    // No program of this process shares the home while the walk's runs.
    m_app.reset();
    const std::string walk = WalkAndCloseInAFreshProcess();
    ASSERT_TRUE(walk.empty()) << "the walk's process up to closing " << walk << " (its output is above)";
    ExpectStoredChoices("after closing");

    CQuillonPlatformApp next;
    ASSERT_TRUE(next.InitInstance({}));
    EXPECT_EQ(gLanguageId, static_cast<int>(kGermanCommand));
    auto* bar = qobject_cast<QMenuBar*>(next.MainFrame()->menuWidget());
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    EXPECT_EQ(bar->actions().front()->text(), QStringLiteral("Drucken"));
    ExpectStoredChoices("after the next start");
}

INSTANTIATE_TEST_SUITE_P(LanguageChosenIn, ChosenSettings,
                         testing::Values(Walk{"DailyView", false}, Walk{"DetailView", true}),
                         [](const testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

}  // namespace
