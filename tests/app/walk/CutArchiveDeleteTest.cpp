// Deleting days of an archive cut short, as a user does it in the running program: the archive cut at 100,000 bytes
// opened from the home page, every day selected with Ctrl+A and "Delete the selected days" chosen from the day
// list's context menu. The file is left as it was and the user is told once that it is damaged. In a whole archive a
// day deleted and every day restored tell nothing beside the questions.
#include "tests/app/walk/RunningProgram.h"
#include "tests/app/walk/WalkInput.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "platform/dialogs/MessageBox.h"
#include "tools/demo-card/DemoArchive.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr unsigned kDeleteSelectedDays = 30012;
constexpr unsigned kRestoreAllDays = 30018;
const QPoint kFirstDayRow(400, 140);

class CutArchiveDelete : public RunningProgram
{
protected:
    // The person chooses `command` in whichever context menu opens.
    void ChooseFromContextMenus(unsigned command)
    {
        m_menuPerson.disconnect();
        m_menuPerson.callOnTimeout([command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->data().toUInt() == command) {
                    const QPoint at = menu->actionGeometry(action).center();
                    SendMouse(menu, QEvent::MouseButtonPress, at, Qt::LeftButton);
                    SendMouse(menu, QEvent::MouseButtonRelease, at, Qt::LeftButton);
                    return;
                }
            menu->close();
        });
        m_menuPerson.start(10);
    }

    QTimer m_menuPerson;
};

TEST_F(CutArchiveDelete, TheDamagedFileIsToldOnceAndStaysAsItWas)
{
    const QString path = m_files.filePath(QStringLiteral("CUT.USR"));
    demo::DemoArchive(demo::DemoArchiveOptions()).write(fs::path(path.toStdString()));
    fs::resize_file(fs::path(path.toStdString()), 100000);
    const QByteArray before = FileContent(path);

    QStringList boxes;
    const platform::ScopedMessageBoxAnswerer person([&](const platform::MessageBoxRequest& box) {
        boxes << box.text;
        return box.text == gLanguageMap["DeleteAllData"] ? platform::IDOK : platform::IDCANCEL;
    });
    OpenFromTheHomePage(path);
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    ASSERT_NE(gpData, nullptr);
    ASSERT_GT(gpData->GetDayCount(), 1);
    boxes.clear();  // what the open told about the file cut short

    ChooseFromContextMenus(kDeleteSelectedDays);
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(m_frame->ActiveView(), &selectAll);
    ASSERT_TRUE(gpData->HasDeletableSelection());
    SendMouse(m_frame->ActiveView(), QEvent::MouseButtonPress, kFirstDayRow, Qt::RightButton);
    SendMouse(m_frame->ActiveView(), QEvent::MouseButtonRelease, kFirstDayRow, Qt::RightButton);
    Settle();

    EXPECT_EQ(boxes.join(u'|').toStdString(),
              (QStringList{gLanguageMap["DeleteAllData"], gLanguageMap["FileError"]}).join(u'|').toStdString());
    EXPECT_EQ(FileContent(path), before);
    EXPECT_FALSE(gpData->HasDeletedDays());
}

TEST_F(CutArchiveDelete, AWholeArchiveTellsNothingBesideTheQuestions)
{
    const QString path = m_files.filePath(QStringLiteral("WHOLE.USR"));
    demo::DemoArchive(demo::DemoArchiveOptions()).write(fs::path(path.toStdString()));
    QStringList boxes;
    const platform::ScopedMessageBoxAnswerer person([&](const platform::MessageBoxRequest& box) {
        boxes << box.text;
        return box.text == gLanguageMap["DeleteAllData"] || box.text == gLanguageMap["RestoreAllData"]
                   ? platform::IDOK
                   : platform::IDCANCEL;
    });
    OpenFromTheHomePage(path);
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    boxes.clear();

    // The first day of the list deleted, then every day restored: the others were never deleted.
    SendMouse(m_frame->ActiveView(), QEvent::MouseButtonPress, kFirstDayRow, Qt::LeftButton);
    SendMouse(m_frame->ActiveView(), QEvent::MouseButtonRelease, kFirstDayRow, Qt::LeftButton);
    ASSERT_EQ(gpData->GetSelectedDayCount(), 1);
    for (const unsigned command : {kDeleteSelectedDays, kRestoreAllDays}) {
        ChooseFromContextMenus(command);
        SendMouse(m_frame->ActiveView(), QEvent::MouseButtonPress, kFirstDayRow, Qt::RightButton);
        SendMouse(m_frame->ActiveView(), QEvent::MouseButtonRelease, kFirstDayRow, Qt::RightButton);
        Settle();
        if (command == kDeleteSelectedDays) {
            ASSERT_TRUE(gpData->HasDeletedDays());
        }
    }
    EXPECT_FALSE(gpData->HasDeletedDays());
    EXPECT_EQ(boxes.join(u'|').toStdString(),
              (QStringList{gLanguageMap["DeleteAllData"], gLanguageMap["RestoreAllData"]}).join(u'|').toStdString());
}

}  // namespace
