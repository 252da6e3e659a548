// The device's download as the open data allows it: the Device menu's entry and the toolbar's button say the
// same, with a memory card's files open, with an archive open and back on the start page.
#include "tests/app/walk/RunningProgram.h"

#include "app/globals/Globals.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DeviceCommands : public RunningProgram
{
protected:
    void PressAt(QWidget* widget, QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
        Settle();
    }

    // Whether the user can choose the command from the Device menu (as its popup opens) and from the toolbar.
    void ExpectCommand(const char* name, bool usable, const std::string& when)
    {
        QAction* entry = MenuEntry(QString::fromLatin1(name));
        QAction* button = ToolbarEntry(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_NE(button, nullptr) << name;
        if (auto* menu = qobject_cast<QMenu*>(entry->parent()))
            emit menu->aboutToShow();
        EXPECT_EQ(entry->isEnabled(), usable) << name << " in the menu " << when;
        EXPECT_EQ(button->isEnabled(), usable) << name << " on the toolbar " << when;
    }
};

TEST_F(DeviceCommands, TheMenuAndTheToolbarOfferTheSameOnes)
{
    const fs::path folder(m_files.path().toStdString());
    demo::DemoOptions cardOptions;
    cardOptions.nights = 14;
    cardOptions.lastNight = {2024, 5, 31};
    const fs::path card = demo::DemoCardSet(cardOptions).write(folder, "DEMO");
    demo::DemoArchiveOptions archiveOptions;
    archiveOptions.days = 12;
    archiveOptions.runningDayMinutes = 30;
    const fs::path archive = folder / "ARCHIVE.USR";
    demo::DemoArchive(archiveOptions).write(archive);

    struct Step
    {
        const char* what;
        fs::path open;  // nothing: back to the start page
        bool deviceCommands;
    };
    // The device's commands belong to an archive: a memory card is read where it is.
    const std::vector<Step> steps = {
        {"at the start", {}, true},
        {"with the card's files open", card, false},
        {"back on the start page", {}, true},
        {"with the card's files open again", card, false},
        {"with an archive open", archive, true},
    };
    for (const Step& step : steps) {
        if (step.open.empty()) {
            if (m_frame->CurrentViewId() == VIEW_DAILY) {
                CView* daily = m_frame->ActiveView();
                PressAt(daily, QPoint(daily->width() - 10, 15));  // the home icon
            }
            ASSERT_EQ(m_frame->CurrentViewId(), VIEW_HOME) << step.what;
        } else {
            OpenFromTheHomePage(QString::fromStdString(step.open.string()));
            ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY) << step.what;
        }
        ExpectCommand("Download", step.deviceCommands, step.what);
    }
}

}  // namespace
