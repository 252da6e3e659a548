/*
 * Loads libPortwick.so by name and drives one Serial through every slot of the
 * IPortwickunicateLayer interface against a pseudo-terminal, so a slot out of order fails here.
 * The factory keeps an object already in place, and the release function takes the pointer's
 * address, sets it to null, and tolerates being called again on null.
 */
#include "PseudoTerminal.h"
#include "Serial.h"
#include "platform/library/SharedLibrary.h"

#include <gtest/gtest.h>

TEST(PortwickLibrary, LoadsByNameAndHandsOutAWorkingPort)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    platform::SharedLibrary library = platform::SharedLibrary::load("libPortwick.so");
    ASSERT_TRUE(library) << library.error();
    auto* create = library.function<void(Serial**)>("CreateCoreObject");
    // The release function takes Serial**, unlike CreateCoreObject's counterpart in Hearthkit, so
    // it can clear the caller's pointer.
    auto* release = library.function<void(Serial**)>("FreeCoreObject");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(release, nullptr);

    Serial* serial = nullptr;
    create(&serial);
    ASSERT_NE(serial, nullptr);
    Serial* const first = serial;
    create(&serial);  // an object already in place is kept
    EXPECT_EQ(serial, first);

    // Every slot once, through the interface the callers hold.
    IPortwickunicateLayer* port = serial;
    PortSettings settings;
    settings.comIndex = QString::fromStdString(pty.path());
    settings.baud = 19200;
    port->SetPortSettings(settings);                                  // slot 0
    ASSERT_TRUE(port->Open());                                        // slot 1
    EXPECT_TRUE(port->SetBaudRate(38400));                            // slot 7
    const termios current = pty.settings();
    EXPECT_EQ(cfgetospeed(&current), B38400);

    uint8_t out[] = {0xA8, 0x16};
    uint32_t count = 0;
    IoRequest write{out, 2, &count};
    EXPECT_TRUE(port->Write(&write));                                 // slot 4
    EXPECT_EQ(pty.received(2000), (std::vector<uint8_t>{0xA8, 0x16}));
    pty.send({0x5A});
    uint8_t in[1] = {};
    IoRequest read{in, 1, &count};
    EXPECT_TRUE(port->Read(&read));                                   // slot 3
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(in[0], 0x5A);
    pty.send({0x5B});
    EXPECT_TRUE(port->ReadWithin(&read, 2000));                       // slot 8
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(in[0], 0x5B);
    EXPECT_TRUE(port->ReadWithin(&read, 0));  // nothing waits: nothing is read
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(port->Purge());                                       // slot 5
    QStringList ports{"stale"};
    port->GetPortList(&ports);                                        // slot 6
    EXPECT_FALSE(ports.contains("stale"));
    // Close reports false after closing an open port; SerialTest shows it reporting true when
    // nothing was open.
    EXPECT_FALSE(port->Close());                                      // slot 2

    // The pointer is cleared by the release call itself, so the second call below passes null and
    // must do nothing.
    release(&serial);
    EXPECT_EQ(serial, nullptr);
    release(&serial);
}
