// The command guard in the running program: the program's own application object (every event delivered inside
// the guard) with the real frame and host. A view's handler that throws, and a plug-in whose command throws, are
// logged with their names and told with the language's error text; the program goes on and runs the next command.
#include "HostFixture.h"

#include "app/globals/Globals.h"
#include "app/shell/QuillonApplication.h"
#include "tests/support/FaultLog.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QCoreApplication>
#include <QFile>
#include <QEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

std::unique_ptr<QApplication> MakeTestApplication(int& argc, char** argv)
{
    return std::make_unique<QuillonApplication>(argc, argv);
}

namespace {

const QString kFailureText = QStringLiteral("The command could not be carried out because of an internal error.");

// A handler with a fault, placed in the frame's window. (A request event: unwinding through Qt's own delivery
// of input events leaves some of Qt's bookkeeping behind, which the leak checker would report.)
class FaultyWidget final : public QWidget
{
public:
    using QWidget::QWidget;
    int requests = 0;

protected:
    void customEvent(QEvent*) override
    {
        ++requests;
        throw std::logic_error("fault in a request handler");
    }
};

class GuardTest : public HostFixture
{
protected:
    GuardTest()
    {
        // The shipped English texts, with the error text the guard shows.
        QFile english(QCoreApplication::applicationDirPath() + QStringLiteral("/Language/english.la"));
        EXPECT_TRUE(english.open(QIODevice::ReadOnly));
        WriteProgramFile(QStringLiteral("Language/english.la"), english.readAll());
        SeedLanguageSetting(QStringLiteral("english.la"));
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const platform::MessageBoxRequest& box : m_boxes)
            texts << box.text;
        return texts;
    }

    // The menu bar as the user sees it (captions and ids, nested popups), the toolbars and the toolbar commands.
    QStringList MenusAndButtons() const
    {
        QStringList lines;
        const std::function<void(const QMenu*, const QString&)> walk = [&](const QMenu* menu, const QString& indent) {
            for (const QAction* action : menu->actions()) {
                lines << indent + action->text() + u' ' + action->data().toString();
                if (action->menu())
                    walk(action->menu(), indent + u' ');
            }
        };
        for (const QAction* top : m_frame->menuWidget()->actions()) {
            lines << top->text();
            if (top->menu())
                walk(top->menu(), QStringLiteral(" "));
        }
        const UiContext& context = m_frame->Context();
        lines << QStringLiteral("toolbars %1").arg(context.toolBarCount);
        for (const QToolBar* bar : context.pluginToolBars)
            if (bar)
                for (const QAction* button : bar->actions())
                    lines << QStringLiteral("button ") + button->toolTip() + u' ' + button->data().toString();
        for (const auto& [id, name] : context.commandNames)
            lines << QStringLiteral("command %1 %2").arg(id).arg(QString::fromStdString(name));
        lines.sort();
        return lines;
    }

    testsupport::FaultLog m_faults;
};

TEST_F(GuardTest, AThrowingViewHandlerIsReportedOnceAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<QuillonApplication*>(QCoreApplication::instance()), nullptr);
    Start();
    auto* faulty = new FaultyWidget(m_frame);
    faulty->setObjectName(QStringLiteral("faulty"));
    faulty->setGeometry(0, 0, 50, 50);
    CView* view = m_frame->ActiveView();

    for (int request = 0; request < 2; ++request) {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(faulty, &event);
    }
    EXPECT_EQ(faulty->requests, 2);
    ASSERT_EQ(m_faults.faults().size(), 2);
    EXPECT_TRUE(m_faults.faults()[0].contains(QStringLiteral("User to ")));
    EXPECT_TRUE(m_faults.faults()[0].contains(QStringLiteral("FaultyWidget 'faulty'")));
    EXPECT_TRUE(m_faults.faults()[0].contains(QStringLiteral("fault in a request handler")));

    // The text is shown once the event is over, once for faults that come together.
    EXPECT_TRUE(m_boxes.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(BoxTexts(), QStringList{kFailureText});
    EXPECT_EQ(m_frame->ActiveView(), view);
    EXPECT_TRUE(m_frame->isVisible());
}

TEST_F(GuardTest, APluginCommandThatThrowsIsReportedAndTheNextCommandRuns)
{
    WriteProgramFile(QStringLiteral("Config/Plugin.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Plugins>\n  <Plugin><Library>" +
                         ProbeLibrary("libProbeThrow.so") + "</Library><Note>fault</Note></Plugin>\n  <Plugin><Library>" +
                         ProbeLibrary("libProbeA.so") + "</Library><Note>a</Note></Plugin>\n</Plugins>\n");
    Start();
    ClearProbeLog();
    ActionsWithId(50000).front()->trigger();
    ASSERT_EQ(m_faults.faults().size(), 1);
    EXPECT_TRUE(m_faults.faults()[0].contains(QStringLiteral("\"ProbeFault\"")));
    EXPECT_TRUE(m_faults.faults()[0].contains(QStringLiteral("probe fault in ProbeFault")));
    EXPECT_EQ(BoxTexts(), QStringList{kFailureText});

    ActionsWithId(50001).front()->trigger();  // the other plug-in's first item
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probeThrow:SetLanguage", "probeThrow:Execute:ProbeFault",
                                                    "probeA:SetLanguage", "probeA:Execute:ProbeOpen"}));
    EXPECT_EQ(m_faults.faults().size(), 1);
}

// A plug-in whose start-up throws, before anything or halfway through its items: the user is told once with the
// plug-in named, the menus and buttons are those of the other plug-ins alone, and their commands run.
TEST_F(GuardTest, APluginWhoseStartUpThrowsIsReportedAndLeftOutOfTheMenus)
{
    const QByteArray others = "<Plugin><Library>" + ProbeLibrary("libProbeA.so") + "</Library></Plugin><Plugin><Library>" +
                              ProbeLibrary("libProbeB.so") + "</Library></Plugin>";
    WriteProgramFile(QStringLiteral("Config/Plugin.xml"), "<Plugins>" + others + "</Plugins>");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList withoutFault = MenusAndButtons();
    ASSERT_EQ(withoutFault.filter(QStringLiteral("button ")).size(), 2) << withoutFault.join(u'\n').toStdString();

    for (const char* failing : {"libProbeFailInit.so", "libProbeFailItem.so"}) {
        SCOPED_TRACE(failing);
        WriteProgramFile(QStringLiteral("Config/Plugin.xml"),
                         "<Plugins><Plugin><Library>" + ProbeLibrary(failing) + "</Library></Plugin>" + others +
                             "</Plugins>");
        m_boxes.clear();
        Start();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(BoxTexts(), QStringList{kFailureText + QStringLiteral("\n\n") + QString::fromUtf8(ProbeLibrary(failing))});
        EXPECT_EQ(MenusAndButtons(), withoutFault);
        ClearProbeLog();
        ActionsWithId(50000).front()->trigger();
        EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probeA:SetLanguage", "probeA:Execute:ProbeOpen"}));
    }
}

}  // namespace
