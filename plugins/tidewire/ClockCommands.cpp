/*
 * Shows the device's clock and sets it from the computer's clock, converting between the six BCD
 * clock bytes and text or a QDateTime. Each command connects, then holds a DeviceSession until it
 * returns, opens the port, and reports a failure through a language message.
 */
#include "ClockCommands.h"

#include "CommandContext.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"

#include "platform/clock/Clock.h"
#include "platform/text/TypedFormat.h"

#include "DBClass.h"

#include <QDateTime>

namespace tidewire {

namespace {

// Packs two decimal digits into one byte: 59 becomes 0x59. Only values 0 to 99 fit, which is why
// clockPayload first limits the year.
uint8_t toBcd(int value)
{
    return static_cast<uint8_t>((value / 10) << 4 | value % 10);
}

}  // namespace

QString deviceClockText(const QString& dateFormat, const std::array<uint8_t, 6>& bcd)
{
    // The year byte is its BCD digits read as hex: 0x24 gives 0x2000 + 0x24 = 0x2024.
    QString text = platform::FormatText(dateFormat, {0x2000LL + bcd[0], static_cast<long long>(bcd[1]),
                                                     static_cast<long long>(bcd[2])});
    // %02X prints a BCD byte's hex digits, which are its decimal digits: 0x45 prints "45".
    text += platform::FormatText(QStringLiteral("%02X:%02X:%02X"),
                                 {static_cast<long long>(bcd[3]), static_cast<long long>(bcd[4]),
                                  static_cast<long long>(bcd[5])});
    return text;
}

bool clockPayload(const QDateTime& now, std::array<uint8_t, 6>& payload)
{
    const QDate date = now.date();
    const QTime time = now.time();
    if (date.year() < 2000 || date.year() > 2099)
        return false;
    payload = {toBcd(date.year() - 2000), toBcd(date.month()), toBcd(date.day()),
               toBcd(time.hour()),        toBcd(time.minute()), toBcd(time.second())};
    return true;
}

void ShowDeviceTime(CommandContext& context, DeviceCommands& commands)
{
    if (!commands.Connect())
        return;
    DeviceSession session(context.services);
    if (!commands.OpenPort()) {
        context.services.db->SetAutoDetect(1);
        context.Message("GetDevTimeErr", "PTip");
        return;
    }
    // Judged turns a reply shorter than six bytes into a failure, so an ok reply always has the
    // six bytes copied below.
    const DeviceFrames::Reply reply = commands.Exchange(1, 5, {}, 6);
    if (!reply.ok()) {
        context.Message("GetDeivceTimeErr", "pTip");
        return;
    }
    std::array<uint8_t, 6> bcd;
    std::copy_n(reply.payload.begin(), bcd.size(), bcd.begin());
    context.ui.MessageBox(deviceClockText(context.Text("GetDeivceTimeStr"), bcd), context.Text("pTip"));
}

void SyncDeviceTime(CommandContext& context, DeviceCommands& commands)
{
    if (!commands.Connect())
        return;
    DeviceSession session(context.services);
    std::array<uint8_t, 6> payload;
    if (!commands.OpenPort()) {
        context.services.db->SetAutoDetect(1);
        context.Message("SynchronizationTimeErr", "pTip");
        return;
    }
    if (!clockPayload(platform::CurrentDateTime(), payload)) {
        context.Message("SynchronizationTimeErr", "pTip");
        return;
    }
    if (!commands.Exchange(2, 5, payload, 0).ok()) {
        context.Message("SynchronizationTimeErr", "pTip");
        return;
    }
    // The clock is read again, but this reply is not checked; the success message depends only on
    // the set request.
    commands.Exchange(1, 5, {}, 6);
    context.Message("SynchronizationTimeSucc", "pTip");
}

}  // namespace tidewire
