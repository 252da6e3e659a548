#include "platform/display/Display.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <cmath>
#include <optional>
#include <utility>

namespace platform {
namespace {

struct StandIn
{
    DisplayMode current;
    DisplayModeChanger changer;
};

std::optional<StandIn>& ActiveStandIn()
{
    // Built on the first call and shared by the whole process.
    static std::optional<StandIn> standIn;
    return standIn;
}

// The X server's resize-and-rotate extension, driven through its command-line client.
int ChangeWithXRandR(const DisplayMode& mode)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return DISP_CHANGE_FAILED;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    if (tool.isEmpty())
        return DISP_CHANGE_FAILED;
    // A 1024 by 768 mode at 60 gives "-s 1024x768 -r 60"; a frequency of zero or less leaves the
    // rate to xrandr.
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("%1x%2").arg(mode.width).arg(mode.height)};
    if (mode.frequency > 0)
        arguments << QStringLiteral("-r") << QString::number(mode.frequency);
    // QProcess::execute blocks until xrandr exits, and only an exit code of 0 counts as success.
    return QProcess::execute(tool, arguments) == 0 ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

}  // namespace

DisplayMode CurrentDisplayMode()
{
    if (ActiveStandIn())
        return ActiveStandIn()->current;
    DisplayMode mode;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the default-constructed mode is returned.
    if (!screen)
        return mode;
    mode.width = screen->size().width();
    mode.height = screen->size().height();
    mode.bitsPerPixel = screen->depth();
    // Qt reports the rate as a real number, so 59.94 becomes 60.
    mode.frequency = static_cast<int>(std::lround(screen->refreshRate()));
    return mode;
}

int ChangeDisplayMode(const DisplayMode& mode)
{
    if (!ActiveStandIn())
        return ChangeWithXRandR(mode);
    const int result = ActiveStandIn()->changer(mode);
    if (result == DISP_CHANGE_SUCCESSFUL)
        ActiveStandIn()->current = mode;
    return result;
}

ScopedDisplayStandIn::ScopedDisplayStandIn(DisplayMode current, DisplayModeChanger changer)
{
    ActiveStandIn() = StandIn{current, std::move(changer)};
}

ScopedDisplayStandIn::~ScopedDisplayStandIn()
{
    ActiveStandIn().reset();
}

}  // namespace platform
