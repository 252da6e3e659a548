// The message box as a person sees it on an X server (Xvfb, without a window manager) of 1024 x 768 and of
// 1920 x 1080, once it has settled: a file's path that the message names, blanks and all, stands whole on one line
// of the box where the screen is wide enough for it, and breaks at its slashes inside the screen where it is not;
// the box lies inside the screen. Ctrl+C copies the whole message as soon as the box shows, and selecting the
// box's text and copying it gives the message as it was written.
#include "platform/dialogs/MessageBox.h"
#include "tests/support/ThisTestAgain.h"
#include "tests/support/WaitWithEvents.h"
#include "tests/support/XWindowPlace.h"
#include "tests/support/XServer.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// Set in the process that runs a case on the X server.
constexpr const char* kOnTheXServerVariable = "QUILLON_TEST_ON_THE_X_SERVER";

// Outside the X server: runs the current case again on an X server of each screen size, in a fresh process whose
// platform is X11, and returns false. In such a process: true, and the case runs here.
bool OnTheXServer()
{
    if (qEnvironmentVariableIsSet(kOnTheXServerVariable))
        return true;
    EXPECT_TRUE(testsupport::XServer::Installed()) << "Xvfb is not installed (scripts/install-deps installs it)";
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << "a screen of " << screen.width() << " x " << screen.height());
        const testsupport::XServer server(screen);
        EXPECT_EQ(server.Failure(), "");
        if (!server.Failure().empty())
            continue;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), server.Display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QString::fromLatin1(kOnTheXServerVariable), QStringLiteral("1"));
        const std::string run = RunThisTestAgain(environment);
        EXPECT_EQ(run, "") << "the case on the X server (its output is above)";
    }
    return false;
}

// The box's window as the X server has it: its size and place on the screen.
QRect OnTheServer(QWidget* box)
{
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    return WindowOnTheServer(connection, static_cast<xcb_window_t>(box->winId()));
}

// What the person sees of the box; it has settled once a round of the program's events changes none of it.
struct Sight
{
    QRect box;       // as the X server has it
    QRect label;     // within the box
    QString text;    // of the label
    bool operator==(const Sight&) const = default;
};

Sight SightOf(QWidget* box, const QLabel& label)
{
    return {OnTheServer(box), label.geometry(), label.text()};
}

// Waits until the box's window shows on the screen, then lets the program handle its events (the posted ones,
// such as the buttons' deferred polish and the layout requests it brings, and those of the X server) until a
// round of them changes nothing that the person sees, and the X server has the box where the program has it.
bool Settle(QWidget* box, const QLabel& label)
{
    if (!testsupport::WaitWithEvents([&] { return box->windowHandle() && box->windowHandle()->isExposed(); },
                                     std::chrono::seconds(60)))
        return false;
    Sight seen = SightOf(box, label);
    for (int quietRounds = 0, rounds = 0; quietRounds < 3; ++rounds) {
        if (rounds == 1000)
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const Sight now = SightOf(box, label);
        quietRounds = now == seen && now.box.size() == box->size() ? quietRounds + 1 : 0;
        seen = now;
    }
    return true;
}

// The lines the label shows its text in, at its width and face.
QStringList ShownLines(const QLabel& label)
{
    QString text = label.text();
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void PressKeys(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

struct ShownBox
{
    bool settled = false;
    QStringList lines;    // of its text
    QString copiedFirst;  // by Ctrl+C as soon as the box shows
    QString copied;       // its whole text selected and copied
    QRect box;            // on the screen
    QRect screen;         // the screen's area for windows
};

// The box as it shows the text, once settled; the person presses Ctrl+C, then selects all its text with the
// keyboard and copies it.
ShownBox Show(const QString& text)
{
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (!label)
            return;
        shown.settled = Settle(box, *label);
        shown.lines = ShownLines(*label);
        shown.box = OnTheServer(box);
        shown.screen = box->screen()->availableGeometry();
        QGuiApplication::clipboard()->clear();
        PressKeys(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        shown.copiedFirst = QGuiApplication::clipboard()->text();
        QGuiApplication::clipboard()->clear();
        label->setFocus();
        PressKeys(label, Qt::Key_A, Qt::ControlModifier);
        PressKeys(label, Qt::Key_C, Qt::ControlModifier);
        shown.copied = QGuiApplication::clipboard()->text();
        box->accept();
    });
    platform::MessageBoxRequest request;
    request.text = text;
    request.buttons = platform::MessageButtons::OkCancel;
    request.icon = platform::MessageIcon::Question;
    platform::ShowMessageBox(request);
    return shown;
}

QString Joined(const ShownBox& shown)
{
    return shown.lines.join(QLatin1Char('|'));
}

bool StandsWholeOnALine(const ShownBox& shown, const QString& path)
{
    return std::any_of(shown.lines.begin(), shown.lines.end(), [&](const QString& line) { return line.contains(path); });
}

}  // namespace

TEST(MessageBox, APathThatFitsTheScreenStandsWholeOnOneLineAndCopiesAsItReads)
{
    if (!OnTheXServer())
        return;
    // The repair question of a card's file whose name holds a blank.
    const QString path = QStringLiteral("/home/tester/Documents/Quillon/Files/QD240001Demo Patient.USR");
    const QString kept = path + QStringLiteral(".20261215-233802.old");
    const QString text = QStringLiteral("The data folder holds a damaged or incomplete archive of this device and patient: ") +
                         path +
                         QStringLiteral(". Update it with the data of the device? What can still be read is carried "
                                        "over, and the damaged file is kept as ") +
                         kept + QLatin1Char('.');
    const ShownBox shown = Show(text);
    ASSERT_TRUE(shown.settled);
    EXPECT_EQ(shown.copiedFirst.toStdString(), text.toStdString());
    EXPECT_EQ(QString(shown.copied).replace(u'\n', u' ').toStdString(), text.toStdString())
        << "only a blank may break onto a line of its own";
    ASSERT_GT(shown.lines.size(), 1) << "the message wraps";
    EXPECT_TRUE(StandsWholeOnALine(shown, path + QLatin1Char('.'))) << Joined(shown).toStdString();
    EXPECT_TRUE(StandsWholeOnALine(shown, kept)) << Joined(shown).toStdString();
    EXPECT_TRUE(shown.screen.contains(shown.box)) << Joined(shown).toStdString();

    // A path nearly as wide as the screen: it still stands whole, on a line of its own where need be.
    QString wide = QStringLiteral("/home/user/data");
    while (QFontMetrics(QApplication::font()).horizontalAdvance(wide + QStringLiteral("/folder")) < shown.screen.width() * 3 / 4)
        wide += QStringLiteral("/folder");
    wide += QStringLiteral("/DEMO.USR");
    const QString wideText = QStringLiteral("The file cannot be written. The file as it was is kept as ") + wide +
                             QStringLiteral(". Choose another folder for the files of this card.");
    const ShownBox wideShown = Show(wideText);
    ASSERT_TRUE(wideShown.settled);
    EXPECT_EQ(wideShown.copiedFirst.toStdString(), wideText.toStdString());
    EXPECT_EQ(QString(wideShown.copied).replace(u'\n', u' ').toStdString(), wideText.toStdString())
        << "only a blank may break onto a line of its own";
    EXPECT_TRUE(wideShown.copied.contains(wide));
    EXPECT_TRUE(StandsWholeOnALine(wideShown, wide)) << Joined(wideShown).toStdString();
    EXPECT_TRUE(wideShown.screen.contains(wideShown.box)) << Joined(wideShown).toStdString();
}

TEST(MessageBox, APathWiderThanTheScreenBreaksAtItsSlashesInsideTheScreenAndCopiesAsItReads)
{
    if (!OnTheXServer())
        return;
    QString path;
    while (path.size() < 319)
        path += QStringLiteral("/abcdefghij");
    path += QStringLiteral("/DEMO.USR1.old");
    ASSERT_EQ(path.size(), 333);
    const QString text = QStringLiteral("The file as it was is kept as ") + path + QLatin1Char('.');
    const ShownBox shown = Show(text);
    ASSERT_TRUE(shown.settled);
    EXPECT_EQ(shown.copiedFirst.toStdString(), text.toStdString());
    EXPECT_EQ(shown.copied.toStdString(), text.toStdString());
    EXPECT_TRUE(shown.screen.contains(shown.box));
    ASSERT_GT(shown.lines.size(), 2);
    for (qsizetype i = 0; i + 1 < shown.lines.size(); ++i)
        EXPECT_TRUE(shown.lines[i].endsWith(u'/')) << "line " << i << ": " << Joined(shown).toStdString();
}
