// Where the device plug-in's windows appear in the running program, on a screen of 1024 x 768: the device search
// panel in the middle of the program's window at every search, also after a search that found nothing, and the
// registration form's warning balloon whole on the screen with its whole text, clear of the form's buttons.
#include "tests/app/walk/RunningProgram.h"

#include "tests/support/WaitWithEvents.h"
#include "tests/support/devicesim/DeviceSim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string Place(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

QWidget* ShownWindowNamed(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name)
            return window;
    return nullptr;
}

// The program started with the serial ports the case gives it.
class WindowsOnTheScreen : public RunningProgram
{
protected:
    void StartWithPort(const std::string& port)
    {
        setenv("QUILLON_EXTRA_PORTS", port.c_str(), 1);
        RunningProgram::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(testsupport::WaitWithEvents([this] { return m_frame->isVisible(); }, 60s));
    }

    void SetUp() override {}

    void TearDown() override
    {
        RunningProgram::TearDown();
        unsetenv("QUILLON_EXTRA_PORTS");
    }
};

// Download with no device answering, twice: the first search of the run and the next one (after "No device
// found") each show the search panel in the middle of the program's window, wherever the user has put the
// window, and it stays there while it shows.
TEST_F(WindowsOnTheScreen, EverySearchShowsItsPanelInTheMiddleOfTheProgramsWindow)
{
    StartWithPort(m_files.filePath(QStringLiteral("no-device")).toStdString());
    ASSERT_FALSE(HasFatalFailure());
    m_frame->showNormal();
    ASSERT_TRUE(testsupport::WaitWithEvents([this] { return !m_frame->isMaximized(); }, 60s));
    const QPoint windowPlace(180, 90);  // off the screen's middle, as the user dragged it
    m_frame->move(windowPlace);
    ASSERT_TRUE(testsupport::WaitWithEvents([&] { return m_frame->frameGeometry().topLeft() == windowPlace; }, 60s));
    const QPoint middle = m_frame->frameGeometry().center();

    for (int search = 1; search <= 2; ++search) {
        ToolbarEntry(QStringLiteral("Download"))->trigger();
        std::vector<QRect> places;
        const bool ended = testsupport::WaitWithEvents(
            [&] {
                QWidget* panel = ShownWindowNamed(QStringLiteral("4017"));
                if (panel && (places.empty() || places.back() != panel->frameGeometry()))
                    places.push_back(panel->frameGeometry());
                return !panel && !places.empty() && m_waitIdle(nullptr, 0) == 1;
            },
            60s);
        ASSERT_TRUE(ended) << "search " << search << ": the panel showed and went";
        for (const QRect& place : places) {
            EXPECT_LE((place.center() - middle).manhattanLength(), 1)
                << "search " << search << ": the panel at " << Place(place) << ", the window's middle at "
                << middle.x() << "," << middle.y();
            EXPECT_TRUE(m_frame->screen()->availableGeometry().contains(place)) << Place(place);
        }
        Settle();
    }
}

// The person at the registration form of "Register patient": types a phone number too short, goes on to the
// next field, notes the warning balloon that shows, and cancels the form.
class FormPerson
{
public:
    FormPerson()
    {
        m_timer.callOnTimeout([this] { Look(); });
        m_timer.start(10);
    }

    bool Done() const { return m_done; }
    const std::optional<QRect>& Balloon() const { return m_balloon; }
    const std::vector<QRect>& Buttons() const { return m_buttons; }  // the form's, as the balloon showed
    const QString& BalloonText() const { return m_text; }
    bool TextWhole() const { return m_textWhole; }

private:
    void Look()
    {
        QWidget* form = QApplication::activeModalWidget();
        if (m_done || !form || form->objectName() != QStringLiteral("4003"))
            return;
        auto* phone = form->findChild<QLineEdit*>(QStringLiteral("4022"));
        auto* height = form->findChild<QLineEdit*>(QStringLiteral("4020"));
        if (!phone || !height)
            return;
        if (!m_typed) {
            m_typed = true;
            QApplication::setActiveWindow(form);
            phone->setFocus();
            phone->setText(QStringLiteral("12"));
            height->setFocus();  // leaving the phone field checks it
            return;
        }
        QWidget* balloon = ShownWindowNamed(QStringLiteral("BalloonTip"));
        if (!balloon)
            return;
        m_balloon = balloon->frameGeometry();
        for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled())
                m_buttons.emplace_back(button->mapToGlobal(QPoint(0, 0)), button->size());
        for (const QLabel* label : balloon->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            m_text = label->text();
            const QRect room = label->contentsRect();
            const QRect needed = QFontMetrics(label->font())
                                     .boundingRect(room, label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
            m_textWhole = needed.width() <= room.width() && needed.height() <= room.height();
        }
        m_done = true;
        form->findChild<QPushButton*>(QStringLiteral("4004"))->click();
    }

    QTimer m_timer;
    bool m_typed = false;
    bool m_done = false;
    std::optional<QRect> m_balloon;
    std::vector<QRect> m_buttons;
    QString m_text;
    bool m_textWhole = false;
};

TEST_F(WindowsOnTheScreen, TheRegistrationFormsBalloonLiesWholeOnTheScreenClearOfItsButtons)
{
    devicesim::DeviceSim device;
    ASSERT_TRUE(device.isRunning());
    StartWithPort(device.path());
    ASSERT_FALSE(HasFatalFailure());
    FormPerson person;
    QAction* registration = MenuEntry(QStringLiteral("Register"));
    ASSERT_NE(registration, nullptr);
    registration->trigger();
    ASSERT_TRUE(testsupport::WaitWithEvents([&] { return person.Done(); }, 60s));
    Settle();
    ASSERT_TRUE(person.Balloon());
    EXPECT_TRUE(person.BalloonText().startsWith(QStringLiteral("Please enter a valid phone number")))
        << person.BalloonText().toStdString();
    const QRect screen = m_frame->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(*person.Balloon()))
        << "the balloon at " << Place(*person.Balloon()) << " on " << Place(screen);
    EXPECT_TRUE(person.TextWhole()) << "the balloon's text fits its label";
    EXPECT_FALSE(person.Buttons().empty());
    for (const QRect& button : person.Buttons())
        EXPECT_FALSE(person.Balloon()->intersects(button))
            << "the balloon at " << Place(*person.Balloon()) << " over a button at " << Place(button);
}

}  // namespace
