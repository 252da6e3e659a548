#pragma once
// The running program for a test that meets it as a user does: the program's application object with the real
// frame, the plug-in host, the shipped Config/ and both plug-ins, in a private home; no removable drive.
#include "tests/app/shell/ShellFixture.h"

#include "DBClass.h"
#include "FrameRequest.h"
#include "IKernelPluginLayer.h"
#include "IRelaymint.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuillonPlatformApp.h"
#include "platform/library/SharedLibrary.h"
#include "platform/messaging/MessageTarget.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>
#include <memory>

class RunningProgram : public ShellTest
{
protected:
    void SetUp() override
    {
        m_app = std::make_unique<CQuillonPlatformApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_frame = m_app->MainFrame();
        ASSERT_TRUE(m_frame->IsHostBound());
        m_frame->SetRemovableDrives(platform::RemovableDrives(
            {m_files.filePath(QStringLiteral("no-sys")), m_files.filePath(QStringLiteral("no-mounts")), {}}));
        m_waitIdle = platform::SharedLibrary::load("libTidewire.so")
                         .function<int(IKernelPluginLayer*, int)>("TidewireWaitIdle");
    }

    void TearDown() override { m_app.reset(); }

    // Lets the events run and the device plug-in finish its command.
    void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (m_waitIdle) {
                EXPECT_EQ(m_waitIdle(nullptr, 60000), 1);
            }
        }
    }

    // The program's settings database, as the broker hands it out.
    DBClass* Database() const
    {
        IRelaymint* broker = nullptr;
        m_frame->GetInstanceObject(&broker);
        DBClass* db = nullptr;
        if (broker)
            broker->GetDBObject(&db);
        return db;
    }

    // The device is the one on the port, found without a search and given the seconds to answer.
    void UseDeviceOn(const std::string& port, int timeoutSeconds)
    {
        DBClass* db = Database();
        ASSERT_NE(db, nullptr);
        db->SetComIndex(QString::fromStdString(port));
        db->SetBaud(9600);
        db->SetTimeout(timeoutSeconds);
        db->SetAutoDetect(0);
    }

    // The folder the program's downloads write into.
    QString DataFolder() const
    {
        SystemSettings settings;
        Database()->GetSystemSettings(&settings);
        return settings.dirpath;
    }

    // Opens a file as the home page's list does: the daily view follows.
    void OpenFromTheHomePage(const QString& path)
    {
        _FrameRequest request;
        request.code = FRAME_REQ_OPEN_FILE;
        request.param1 = request.param2 = 1;
        request.followUp = 1;
        request.path = path;
        platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
        Settle();
    }

    // The menu bar's entry, in any popup, that has the object name or carries the command id.
    QAction* MenuEntry(const QString& name) const
    {
        return FindMenuEntry([&](const QAction* action) { return action->objectName() == name; });
    }
    QAction* MenuEntry(unsigned command) const
    {
        return FindMenuEntry([&](const QAction* action) { return !action->menu() && action->data().toUInt() == command; });
    }

    QAction* ToolbarEntry(const QString& name) const
    {
        for (QToolBar* bar : m_frame->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->objectName() == name)
                    return action;
        return nullptr;
    }

    QTemporaryDir m_files;
    std::unique_ptr<CQuillonPlatformApp> m_app;
    CMainFrame* m_frame = nullptr;
    int (*m_waitIdle)(IKernelPluginLayer*, int) = nullptr;

private:
    QAction* FindMenuEntry(const std::function<bool(const QAction*)>& matches) const
    {
        const std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
            for (QAction* action : actions) {
                if (matches(action))
                    return action;
                if (action->menu())
                    if (QAction* found = find(action->menu()->actions()))
                        return found;
            }
            return nullptr;
        };
        auto* bar = qobject_cast<QMenuBar*>(m_frame->menuWidget());
        return bar ? find(bar->actions()) : nullptr;
    }
};
