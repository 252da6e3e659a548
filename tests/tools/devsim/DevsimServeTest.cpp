// quillon-devsim as it is started by hand: with its standard input at its end (in the background, from a
// script) it goes on serving the device until it is stopped by a signal, then lists the requests it answered.
#include "app/data/deviceframes/DeviceFrame.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Sends the clock request on the device's terminal at its rate and reads until an answer comes (or the bound,
// which only ends a hung run). True when bytes came back.
bool DeviceAnswers(const std::string& path)
{
    const int port = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (port < 0)
        return false;
    termios settings{};
    tcgetattr(port, &settings);
    cfmakeraw(&settings);
    cfsetspeed(&settings, B9600);
    tcsetattr(port, TCSANOW, &settings);
    const std::vector<uint8_t> request = DeviceFrames::encodeFrame(1, 5, {});
    bool answered = write(port, request.data(), request.size()) == static_cast<ssize_t>(request.size());
    pollfd reply{port, POLLIN, 0};
    answered = answered && poll(&reply, 1, 30000) == 1 && (reply.revents & POLLIN);
    close(port);
    return answered;
}

TEST(DevsimServe, ServesWithItsInputAtItsEndUntilASignalStopsIt)
{
    for (const int stop : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(stop);
        QProcess devsim;
        devsim.setStandardInputFile(QProcess::nullDevice());
        devsim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillon-devsim"), {});
        ASSERT_TRUE(devsim.waitForStarted(30000));
        ASSERT_TRUE(devsim.canReadLine() || devsim.waitForReadyRead(30000));
        const std::string path = devsim.readLine().trimmed().toStdString();
        EXPECT_TRUE(DeviceAnswers(path)) << path;
        ASSERT_EQ(devsim.state(), QProcess::Running);
        kill(static_cast<pid_t>(devsim.processId()), stop);
        ASSERT_TRUE(devsim.waitForFinished(30000));
        EXPECT_EQ(devsim.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(devsim.exitCode(), 0);
        EXPECT_TRUE(devsim.readAllStandardOutput().contains("request 1/5, 0 payload bytes at 9600 baud, answered"));
    }
}

}  // namespace
