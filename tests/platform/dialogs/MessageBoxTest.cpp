// The message box as a person sees it on an X server (Xvfb) of 1024 x 768 and of 1920 x 1080 under a real window
// manager (openbox), shown many times in a row: a file's path that the message names, blanks and all, stands whole
// on one line of the box where the screen is wide enough for it, and breaks at its slashes where it is not; a
// single name wider than the screen breaks inside itself. The box is laid out once, before it shows: from the
// moment it shows it keeps its size, and every show lies inside the screen with its title bar, its OK button and
// every line of its text, as the X server has it for any other client (as xwininfo reads it), also over an owner
// in a corner of the screen, where the box places itself: under openbox, and under a window manager that keeps a
// window where the program puts it, with a frame thicker than Qt assumes. Ctrl+C copies the whole message as soon
// as the box shows, and selecting the box's text and copying it gives the message as it was written, without a
// line break the box made for its layout; so does a part of it selected with the mouse where the box broke a name
// inside itself, offscreen and on the X server (there also as the selection a middle click pastes). Offscreen, a
// message shows and copies as written whatever its names look like: markup, or a non-breaking blank.
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/PathLines.h"
#include "tests/support/ThisTestAgain.h"
#include "tests/support/WaitWithEvents.h"
#include "tests/support/XOutside.h"
#include "tests/support/XPlaceKeepingWindowManager.h"
#include "tests/support/XServer.h"
#include "tests/support/XWindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {


// How often each case shows its box in a row: a box placed wrongly now and then shows among them.
constexpr int kShows = 6;

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x()) +
           "," + std::to_string(rect.y());
}

// The frame of the window manager that keeps windows where the program puts them: its title bar and borders
// thicker than Qt assumes a frame to be (at most 40 and 10).
const QMargins kThickFrame(12, 60, 12, 12);

enum class WindowManager { Openbox, PlaceKeeping };

// Outside the X server: runs the current case again on an X server of each screen size with openbox managing
// it, and where asked also with a window manager that keeps windows where the program puts them
// (`XPlaceKeepingWindowManager`, with `kThickFrame`), each time in a fresh process whose platform is X11, and
// returns false. In such a process: true, and the case runs here.
bool OnTheXServer(std::initializer_list<WindowManager> managers = {WindowManager::Openbox})
{
    if (qEnvironmentVariableIsSet(testsupport::kOnTheXServerVariable))
        return true;
    EXPECT_TRUE(testsupport::XServer::Installed()) << "Xvfb is not installed (scripts/install-deps installs it)";
    if (!testsupport::XWindowManager::Installed()) {
        if (testsupport::XWindowManager::CannotBeInstalled())
            [] { GTEST_SKIP() << "openbox is not installed, and scripts/install-deps cannot install it here (no apt)"; }();
        else
            ADD_FAILURE() << "openbox is not installed (scripts/install-deps installs it)";
        return false;
    }
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const WindowManager manager : managers) {
            SCOPED_TRACE(testing::Message()
                         << "a screen of " << screen.width() << " x " << screen.height() << " under "
                         << (manager == WindowManager::Openbox ? "openbox" : "a place-keeping window manager"));
            const testsupport::XServer server(screen);
            EXPECT_EQ(server.Failure(), "");
            if (!server.Failure().empty())
                continue;
            std::optional<testsupport::XWindowManager> openbox;
            std::optional<testsupport::XPlaceKeepingWindowManager> placeKeeping;
            const std::string failure = manager == WindowManager::Openbox
                                            ? openbox.emplace(server.Display()).Failure()
                                            : placeKeeping.emplace(server.Display(), kThickFrame).Failure();
            EXPECT_EQ(failure, "");
            if (!failure.empty())
                continue;
            const std::string run = RunThisTestAgain(server.ChildEnvironment());
            EXPECT_EQ(run, "") << "the case on the X server (its output is above)";
        }
    }
    return false;
}

// Waits until the X server has every request the program sent.
void ReachTheServer()
{
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

struct ShownBox
{
    bool settled = false;
    std::string unsettled;                              // why it did not settle
    std::vector<testsupport::XOutside::Sight> sights;  // of the box, from when it first showed until it settled
    QString text;                                       // of its label
    QStringList lines;                                  // of its text
    QList<qsizetype> lineStarts;                        // where they begin in the text
    bool textWhole = false;                             // every line of it inside the label, the label inside the box
    QRect okButton;                                     // on the screen, as the X server has the box
    QString copiedFirst;                                // by Ctrl+C as soon as the box shows
    QString copied;                                     // its whole text selected and copied
    QRect screen;                                       // the whole screen
};

// The lines the label shows its text in, at its width and face, and where each begins.
void ReadLines(const QLabel& label, ShownBox& shown)
{
    QString text = label.text();
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        shown.lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
        shown.lineStarts << line.textStart();
    }
    layout.endLayout();
    shown.text = label.text();
}

void PressKeys(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

// Watches the box from outside from the moment its window shows on the screen, round after round of the program's
// events (the posted ones, such as the buttons' deferred polish and the layout requests it brings, and those of
// the X server), each followed by a round trip through the window manager, until three rounds in a row change
// nothing that the person sees.
bool Watch(QWidget* box, const QLabel& label, testsupport::XOutside& outside, ShownBox& shown)
{
    const auto window = static_cast<xcb_window_t>(box->winId());
    if (!testsupport::WaitWithEvents([&] { return outside.Look(window).viewable; }, std::chrono::seconds(60))) {
        shown.unsettled = "the box did not show on the screen within a minute";
        return false;
    }
    std::optional<std::pair<testsupport::XOutside::Sight, QString>> seen;
    for (int quietRounds = 0, rounds = 0; quietRounds < 3; ++rounds) {
        if (rounds == 1000) {
            shown.unsettled = "the box was still changing after 1000 rounds";
            return false;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ReachTheServer();
        if (!outside.RoundTripThroughTheWindowManager()) {
            shown.unsettled = "the window manager did not answer within a minute";
            return false;
        }
        QCoreApplication::processEvents();
        const auto now = std::make_pair(outside.Look(window), label.text());
        shown.sights.push_back(now.first);
        quietRounds = seen == now ? quietRounds + 1 : 0;
        seen = now;
    }
    return true;
}

// The box as it shows the text, as the program shows "file not found" (a warning with an OK button, over the owner's
// window where there is one), once settled; the person presses Ctrl+C, then selects all its text with the keyboard
// and copies it.
ShownBox Show(const QString& text, QWidget* owner = nullptr)
{
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        QAbstractButton* ok = box ? box->button(QMessageBox::Ok) : nullptr;
        if (!label || !ok)
            return;
        testsupport::XOutside outside(qEnvironmentVariable("DISPLAY"));
        if (!outside.Connected())
            shown.unsettled = "no connection to the X server";
        shown.settled = outside.Connected() && Watch(box, *label, outside, shown);
        ReadLines(*label, shown);
        const QRect inside = shown.sights.empty() ? QRect() : shown.sights.back().inside;
        shown.okButton = QRect(inside.topLeft() + ok->mapTo(box, QPoint(0, 0)), ok->size());
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
        shown.textWhole = label->contentsRect().contains(needed) && box->rect().contains(label->geometry());
        shown.screen = box->screen()->geometry();
        QGuiApplication::clipboard()->clear();
        PressKeys(box->focusWidget() ? box->focusWidget() : box, Qt::Key_C, Qt::ControlModifier);
        shown.copiedFirst = QGuiApplication::clipboard()->text();
        QGuiApplication::clipboard()->clear();
        label->setFocus();
        PressKeys(label, Qt::Key_A, Qt::ControlModifier);
        PressKeys(label, Qt::Key_C, Qt::ControlModifier);
        shown.copied = QGuiApplication::clipboard()->text();
        box->accept();
    });
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = QStringLiteral("Open");
    request.icon = platform::MessageIcon::Warning;
    platform::ShowMessageBox(request);
    return shown;
}

// Moves the window, framed by the window manager, into a corner of the screen, as a person drags it there; once
// the X server has its frame there and the program knows that frame. What went wrong, if anything.
std::string PutInCorner(QWidget& window, Qt::Corner corner)
{
    testsupport::XOutside outside(qEnvironmentVariable("DISPLAY"));
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto framed = [&] {
        const testsupport::XOutside::Sight sight = outside.Look(id);
        return sight.viewable && sight.frame != sight.inside;
    };
    if (!outside.Connected() || !testsupport::WaitWithEvents(framed, std::chrono::seconds(60)))
        return "the window was not framed within a minute";
    const testsupport::XOutside::Sight sight = outside.Look(id);
    const QRect screen = window.screen()->geometry();
    QRect frame = sight.frame;
    if (corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner)
        frame.moveLeft(screen.left());
    else
        frame.moveRight(screen.right());
    if (corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner)
        frame.moveTop(screen.top());
    else
        frame.moveBottom(screen.bottom());
    window.windowHandle()->setPosition(frame.topLeft() + sight.inside.topLeft() - sight.frame.topLeft());
    const auto there = [&] {
        return outside.Look(id).frame == frame && window.frameGeometry() == frame;
    };
    if (!testsupport::WaitWithEvents(there, std::chrono::seconds(60)))
        return "the window's frame did not reach " + Describe(frame) + ": it is at " +
               Describe(outside.Look(id).frame) + ", the program has it at " + Describe(window.frameGeometry());
    return {};
}

QString Joined(const ShownBox& shown)
{
    return shown.lines.join(QLatin1Char('|'));
}

// What every show must be: laid out before it showed (the same size from the first sight on), its frame with the
// title bar, its OK button and every line of its text inside the screen at every sight; and the copies are the
// message as written.
void ExpectShownWhole(const ShownBox& shown, const QString& text)
{
    ASSERT_TRUE(shown.settled) << shown.unsettled;
    ASSERT_FALSE(shown.sights.empty());
    const QSize size = shown.sights.front().inside.size();
    for (const testsupport::XOutside::Sight& sight : shown.sights) {
        EXPECT_EQ(sight.inside.size(), size) << "the box changed its size after it showed: " << Describe(sight.inside);
        EXPECT_TRUE(shown.screen.contains(sight.frame))
            << "the box's frame " << Describe(sight.frame) << " leaves the screen " << Describe(shown.screen);
        EXPECT_TRUE(sight.frame.contains(sight.inside)) << Describe(sight.frame) << " " << Describe(sight.inside);
    }
    EXPECT_GT(shown.sights.back().inside.top(), shown.sights.back().frame.top()) << "the title bar above the box";
    EXPECT_TRUE(shown.screen.contains(shown.okButton)) << "the OK button at " << Describe(shown.okButton);
    EXPECT_TRUE(shown.textWhole) << Joined(shown).toStdString();
    EXPECT_EQ(shown.copiedFirst.toStdString(), text.toStdString());
    EXPECT_EQ(shown.copied.toStdString(), text.toStdString());
}

bool StandsWholeOnALine(const ShownBox& shown, const QString& path)
{
    return std::any_of(shown.lines.begin(), shown.lines.end(), [&](const QString& line) { return line.contains(path); });
}

// A path wider than the screen breaks across lines, each time after one of its slashes.
void ExpectBrokenAtSlashes(const ShownBox& shown, const QString& path)
{
    const qsizetype start = shown.text.indexOf(path);
    ASSERT_GE(start, 0) << shown.text.toStdString();
    int breaks = 0;
    for (const qsizetype lineStart : shown.lineStarts) {
        if (lineStart <= start || lineStart >= start + path.size())
            continue;
        ++breaks;
        EXPECT_EQ(shown.text[lineStart - 1], u'/') << Joined(shown).toStdString();
    }
    EXPECT_GT(breaks, 0) << Joined(shown).toStdString();
}

// A folder's name of 100 characters, as a program that exports data may name one.
QString LongFolderName(int number)
{
    QString name = QStringLiteral("TherapyDataExport%1").arg(number);
    for (const QString& word : {QStringLiteral("OfTheSleepLaboratory"), QStringLiteral("ForTheNightsOfJuly"),
                               QStringLiteral("WithTheDetailOfEveryNight"), QStringLiteral("AndThePressures")})
        name += word;
    return name.leftJustified(100, u'x', true);
}

// A part of the box's text that the person selects: by dragging the mouse over it, or all of it with Ctrl+A.
struct Selection
{
    const char* part;
    std::optional<platform::TextSpan> dragged;  // none: all of it
};

// The point in the label at a place in its text (between the character before it and the one at it), half way down
// the line it shows on, as the label lays out its text at its width; at the start of a line, the place that ends
// the line before.
QPointF PointAt(const QLabel& label, qsizetype place)
{
    QString text = label.text();
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QPointF point;
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        line.setPosition(QPointF(0, top));
        top += line.height();
        if (line.textStart() <= place)
            point = QPointF(line.cursorToX(place), line.y() + line.height() / 2);
    }
    layout.endLayout();
    return point + label.contentsRect().topLeft();
}

void SendMouse(QLabel& label, QEvent::Type type, QPointF at)
{
    if (type == QEvent::MouseButtonPress)
        label.setFocus(Qt::MouseFocusReason);  // as a click gives it
    QMouseEvent event(type, at, label.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &event);
}

void Select(QLabel& label, const Selection& selection)
{
    const QPointF from = PointAt(label, selection.dragged ? selection.dragged->start : 0);
    // A click first: a drag that began inside the part selected before would drag that part away.
    SendMouse(label, QEvent::MouseButtonPress, from);
    SendMouse(label, QEvent::MouseButtonRelease, from);
    if (!selection.dragged) {
        PressKeys(&label, Qt::Key_A, Qt::ControlModifier);
        return;
    }
    const QPointF to = PointAt(label, selection.dragged->end);
    SendMouse(label, QEvent::MouseButtonPress, from);
    SendMouse(label, QEvent::MouseMove, to);
    SendMouse(label, QEvent::MouseButtonRelease, to);
}

// The person selects parts of the box's text, where the box put a line break inside a name of the message, and
// copies each with Ctrl+C (the text offers no menu, nor a selection with the keys): the clipboard holds that part
// as the message has it, and so does the selection a middle click pastes, where there is one (on the X server).
void ExpectPartsCopyAsWritten(QLabel& label, const QString& message)
{
    const QString shown = label.text();
    // The box put line breaks inside the name and changed nothing else, so that a part of the text shown, with
    // those breaks left out, is the part of the message the person selected.
    ASSERT_TRUE(shown.contains(u'\n')) << "the box did not break the name: " << shown.toStdString();
    ASSERT_EQ(QString(shown).remove(u'\n').toStdString(), message.toStdString());
    const qsizetype afterBreak = shown.indexOf(u'\n') + 1;
    const qsizetype nextBreak = shown.indexOf(u'\n', afterBreak);
    const Selection selections[] = {
        {"the text right after a break", platform::TextSpan{afterBreak, nextBreak < 0 ? shown.size() : nextBreak}},
        {"the file's name at the end", platform::TextSpan{shown.size() - 8, shown.size()}},
        {"a part over a break", platform::TextSpan{afterBreak - 6, afterBreak + 5}},
        {"all of it", std::nullopt},
    };
    for (const Selection& selection : selections) {
        SCOPED_TRACE(selection.part);
        Select(label, selection);
        QString part = message;
        if (selection.dragged) {
            part = shown.sliced(selection.dragged->start, selection.dragged->end - selection.dragged->start);
            ASSERT_EQ(label.selectedText().replace(QChar::ParagraphSeparator, u'\n').toStdString(), part.toStdString())
                << "the drag selected another part";
            part.remove(u'\n');
        }
        if (QGuiApplication::clipboard()->supportsSelection()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection).toStdString(), part.toStdString())
                << "the selection a middle click pastes";
        }
        QGuiApplication::clipboard()->clear();
        PressKeys(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), part.toStdString()) << "the copy";
    }
}

// The box as the program shows "file not found", once it is active; `person` does what the person does with its
// text before the box is closed.
void WithShownBox(const QString& message, const std::function<void(QLabel&)>& person)
{
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        box->activateWindow();
        if (label && testsupport::WaitWithEvents([&] { return box->isActiveWindow(); }, std::chrono::seconds(60)))
            person(*label);
        else
            ADD_FAILURE() << "the box's text is missing, or the box did not become active within a minute";
        box->accept();
    });
    platform::MessageBoxRequest request;
    request.text = message;
    request.caption = QStringLiteral("Open");
    request.icon = platform::MessageIcon::Warning;
    platform::ShowMessageBox(request);
}

// A single folder's name wider than the screen: the box breaks it inside itself where a line ends.
QString NameWiderThanTheScreen()
{
    QString name;
    for (int part = 1; QFontMetrics(QApplication::font()).horizontalAdvance(name) <=
                       QGuiApplication::primaryScreen()->geometry().width();
         ++part)
        name += LongFolderName(part);
    return name;
}

}  // namespace

TEST(MessageBox, APathThatFitsTheScreenStandsWholeOnOneLineAndCopiesAsWritten)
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
    // "file not found" for a recent file in a folder whose name is 100 characters long.
    const QString notFound = QStringLiteral("/home/tester/") + LongFolderName(1) + QStringLiteral("/DEMO.USR");
    // Paths nearly as wide as the screen: three quarters of it, and all of it but what the box's icon and margins
    // take.
    const QScreen* screen = QGuiApplication::primaryScreen();
    QStringList wides;
    for (const int width : {screen->geometry().width() * 3 / 4, screen->geometry().width() - 160}) {
        QString wide = QStringLiteral("/home/user/data");
        while (QFontMetrics(QApplication::font()).horizontalAdvance(wide + QStringLiteral("/folder/DEMO.USR")) < width)
            wide += QStringLiteral("/folder");
        wides << wide + QStringLiteral("/DEMO.USR");
    }
    for (int show = 1; show <= kShows; ++show) {
        SCOPED_TRACE(testing::Message() << "show " << show);
        const ShownBox shown = Show(text);
        ExpectShownWhole(shown, text);
        EXPECT_GT(shown.lines.size(), 1) << "the message wraps";
        EXPECT_TRUE(StandsWholeOnALine(shown, path + QLatin1Char('.'))) << Joined(shown).toStdString();
        EXPECT_TRUE(StandsWholeOnALine(shown, kept)) << Joined(shown).toStdString();

        if (QFontMetrics(QApplication::font()).horizontalAdvance(notFound) < screen->geometry().width() - 160) {
            const ShownBox notFoundShown = Show(QStringLiteral("file not found: ") + notFound);
            ExpectShownWhole(notFoundShown, QStringLiteral("file not found: ") + notFound);
            EXPECT_TRUE(StandsWholeOnALine(notFoundShown, notFound)) << Joined(notFoundShown).toStdString();
        }

        for (const QString& wide : wides) {
            const QString wideText = QStringLiteral("The file cannot be written. The file as it was is kept as ") +
                                     wide + QStringLiteral(". Choose another folder for the files of this card.");
            const ShownBox wideShown = Show(wideText);
            ExpectShownWhole(wideShown, wideText);
            EXPECT_TRUE(StandsWholeOnALine(wideShown, wide)) << Joined(wideShown).toStdString();
        }
    }
}

TEST(MessageBox, APathWiderThanTheScreenBreaksAtItsSlashesInsideTheScreen)
{
    if (!OnTheXServer())
        return;
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const QFontMetrics metrics(QApplication::font());
    // "file not found" for a recent file moved away, in folders whose names are 100 characters long.
    QString notFound = QStringLiteral("/home/tester");
    for (int folder = 1; metrics.horizontalAdvance(notFound) <= screenWidth; ++folder)
        notFound += QLatin1Char('/') + LongFolderName(folder);
    notFound += QStringLiteral("/DEMO.USR");
    // A path of short folders' names.
    QString kept;
    while (metrics.horizontalAdvance(kept) <= screenWidth)
        kept += QStringLiteral("/abcdefghij");
    kept += QStringLiteral("/DEMO.USR1.old");
    // A single folder's name wider than the screen.
    QString wideName;
    for (int part = 1; metrics.horizontalAdvance(wideName) <= screenWidth; ++part)
        wideName += LongFolderName(part);
    const QString wideNamePath = QStringLiteral("/home/tester/") + wideName + QStringLiteral("/DEMO.USR");

    for (int show = 1; show <= kShows; ++show) {
        SCOPED_TRACE(testing::Message() << "show " << show);
        const QString text = QStringLiteral("file not found: ") + notFound;
        const ShownBox shown = Show(text);
        ExpectShownWhole(shown, text);
        ExpectBrokenAtSlashes(shown, notFound);

        const QString keptText = QStringLiteral("The file as it was is kept as ") + kept + QLatin1Char('.');
        const ShownBox keptShown = Show(keptText);
        ExpectShownWhole(keptShown, keptText);
        ExpectBrokenAtSlashes(keptShown, kept + QLatin1Char('.'));

        // The name breaks inside itself: all of it shows, line after line.
        const QString wideNameText = QStringLiteral("file not found: ") + wideNamePath;
        const ShownBox wideNameShown = Show(wideNameText);
        ExpectShownWhole(wideNameShown, wideNameText);
        EXPECT_TRUE(wideNameShown.lines.join(QString()).contains(wideNamePath)) << Joined(wideNameShown).toStdString();
    }
}

TEST(MessageBox, OverAnOwnerInACornerOfTheScreenItShowsWholeInsideTheScreen)
{
    if (!OnTheXServer({WindowManager::Openbox, WindowManager::PlaceKeeping}))
        return;
    // "file not found" for a recent file, over the program's window dragged into a corner: the box centred on that
    // window would reach past the screen's edges.
    const QString text =
        QStringLiteral("file not found: /home/tester/Documents/Quillon/Files/QD240001Demo Patient.USR");
    for (const Qt::Corner corner :
         {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner, Qt::BottomRightCorner}) {
        SCOPED_TRACE(testing::Message() << "the owner in corner " << corner);
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("Quillon"));
        owner.resize(200, 50);
        owner.show();
        const std::string placed = PutInCorner(owner, corner);
        ASSERT_EQ(placed, "");
        for (int show = 1; show <= kShows; ++show) {
            SCOPED_TRACE(testing::Message() << "show " << show);
            ExpectShownWhole(Show(text, &owner), text);
        }
    }
}

TEST(MessageBox, APartOfANameTheBoxBrokeInsideItselfCopiesAsWritten)
{
    const QString message =
        QStringLiteral("file not found: /home/tester/") + NameWiderThanTheScreen() + QStringLiteral("/DEMO.USR");
    WithShownBox(message, [&](QLabel& label) { ExpectPartsCopyAsWritten(label, message); });
    // Offscreen here; then on the X server, where a selection is also what a middle click pastes.
    if (!qEnvironmentVariableIsSet(testsupport::kOnTheXServerVariable))
        OnTheXServer();
}

// The box shows a message as plain text, as it is written, whatever the names it holds look like, and a copy gives
// it as written: a folder's name that looks like markup, and one with a non-breaking blank (which the label's own
// copy turns into an ordinary one), also where the box breaks a name inside itself.
TEST(MessageBox, ANameThatLooksLikeMarkupOrHoldsANonBreakingBlankShowsAndCopiesAsWritten)
{
    const QString messages[] = {
        QStringLiteral("file not found: /home/tester/<b>Old</b>/DEMO.USR"),
        QStringLiteral("file not found: /home/tester/&lt;Old&gt;/DEMO.USR"),
        QStringLiteral("file not found: /home/tester/Sleep\u00A0Lab/DEMO.USR"),
        QStringLiteral("file not found: /home/tester/Sleep\u00A0Lab/") + NameWiderThanTheScreen() +
            QStringLiteral("/DEMO.USR"),
    };
    for (const QString& message : messages) {
        SCOPED_TRACE(message.toStdString());
        QString shown;
        QString copied;
        WithShownBox(message, [&](QLabel& label) {
            Select(label, {"all of it", std::nullopt});
            shown = label.selectedText().remove(QChar::ParagraphSeparator);  // without the breaks the box made
            QGuiApplication::clipboard()->clear();
            PressKeys(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
        });
        EXPECT_EQ(shown.toStdString(), message.toStdString()) << "the text shown";
        EXPECT_EQ(copied.toStdString(), message.toStdString()) << "the copy";
    }
}
