#pragma once
// The program as a user prints from it: the real frame with the real plug-in host, the shipped system menus and
// English texts, a demo card set opened into the daily view, and the menu bar's entries chosen as a user chooses
// them.
#include "tests/host/HostFixture.h"
#include "tests/support/WaitWithEvents.h"

#include "CIDataIO.h"
#include "FrameRequest.h"
#include "app/globals/Globals.h"
#include "platform/messaging/MessageTarget.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>

class PrintingFixture : public HostFixture
{
protected:
    PrintingFixture()
    {
        WriteProgramFile(QStringLiteral("Config/SystemMenu.xml"), ShippedFile(QStringLiteral("Config/SystemMenu.xml")));
        WriteProgramFile(QStringLiteral("Language/english.la"), ShippedFile(QStringLiteral("Language/english.la")));
        // The host builds its menu bar only when it has a plug-in to load.
        WriteProgramFile(QStringLiteral("Config/Plugin.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Plugins>\n"
                                                              "  <Plugin><Library>" + ProbeLibrary("libProbeA.so") +
                                                                  "</Library><Note>a</Note></Plugin>\n</Plugins>\n");
        SeedLanguageSetting(QStringLiteral("english.la"));
    }

    static QByteArray ShippedFile(const QString& relativePath)
    {
        QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(relativePath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the program and opens `nights` nights of a demo card set, which the frame shows in the daily view.
    void StartWithDailyView(int nights)
    {
        Start();
        ASSERT_FALSE(HasFatalFailure());
        m_frame->SetRemovableDrives(platform::RemovableDrives({m_files.filePath(QStringLiteral("no-sys")),
                                                               m_files.filePath(QStringLiteral("no-mounts")), {}}));
        demo::DemoOptions options;
        options.nights = nights;
        const QString path = QString::fromStdString(
            demo::DemoCardSet(options).write(m_files.path().toStdString(), "DEMO").string());
        _FrameRequest request;
        request.code = FRAME_REQ_OPEN_FILE;
        request.param1 = request.param2 = 1;
        request.path = path;
        request.followUp = 1;
        m_frame->GetInstanceObject(&request.broker);
        platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
        ASSERT_TRUE(WaitUntil([this] { return gpData && m_frame->CurrentViewId() == VIEW_DAILY; }))
            << path.toStdString() << " " << BoxTexts().join(u'|').toStdString();
        ASSERT_EQ(gpData->GetDayCount(), nights);
    }

    template <typename Condition>
    static bool WaitUntil(Condition condition)
    {
        return testsupport::WaitWithEvents(condition, std::chrono::seconds(60));
    }

    // The entry of the menu bar as the user finds it: its popup is opened (which updates the entries) and
    // the entry is chosen when it is enabled. False when the entry is grey.
    bool ChooseEntry(const char* name)
    {
        QAction* entry = ActionNamed(QString::fromLatin1(name));
        if (!entry)
            return false;
        OpenPopupOf(entry);
        if (!entry->isEnabled())
            return false;
        entry->trigger();
        return true;
    }
    // Chooses the menu's "Print preview" and, once the preview shows, hands it to `look` at each round of a watch
    // until `look` takes it (returns true); the preview is then closed. False when the entry is grey or the
    // preview was not shown and closed.
    bool LookAtThePreview(const std::function<bool(QPrintPreviewDialog&)>& look)
    {
        bool closed = false;
        QTimer watcher;
        watcher.callOnTimeout([&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview || closed || !preview->isVisible() || !look(*preview))
                return;
            closed = true;
            preview->reject();
        });
        watcher.start(20);
        const bool chosen = ChooseEntry("PrintPreviewCommand");
        watcher.stop();
        return chosen && closed;
    }
    static void OpenPopupOf(QAction* entry)
    {
        if (auto* popup = qobject_cast<QMenu*>(entry->parent()))
            Q_EMIT popup->aboutToShow();
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const platform::MessageBoxRequest& box : m_boxes)
            texts << box.caption + u':' + box.text;
        return texts;
    }

    QTemporaryDir m_files;
};
