// The broker loaded at run time the way the program and the plug-ins reach it.
#include "DBClass.h"
#include "Hearthkit.h"
#include "IRelaymint.h"
#include "Serial.h"
#include "platform/library/SharedLibrary.h"
#include "tests/support/ScratchHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Brokers live as long as the process, as they do in the program (never destroyed, so they stay reachable).
auto* const liveBrokers = new std::vector<IRelaymint*>();

class BrokerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        library = platform::SharedLibrary::load("libRelaymint.so");
        ASSERT_TRUE(library.isLoaded()) << library.error();
        create = library.function<void(IRelaymint**)>("CreateInstanceObject");
        ASSERT_NE(create, nullptr);
        library.keepLoaded();
    }

    IRelaymint* NewBroker()
    {
        IRelaymint* broker = nullptr;
        create(&broker);
        EXPECT_NE(broker, nullptr);
        liveBrokers->push_back(broker);
        return broker;
    }

    testsupport::ScratchHome home;
    platform::SharedLibrary library;
    void (*create)(IRelaymint**) = nullptr;
};

TEST_F(BrokerTest, EveryCallOnEveryBrokerGivesTheSameSerialObject)
{
    IRelaymint* first = NewBroker();
    IRelaymint* second = NewBroker();
    ASSERT_NE(first, second);

    Serial* a = nullptr;
    Serial* b = nullptr;
    Serial* c = nullptr;
    first->GetCoreObject(&a);
    first->GetCoreObject(&b);
    second->GetCoreObject(&c);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);

    // A pointer that is already set is left alone.
    IRelaymint* kept = first;
    create(&kept);
    EXPECT_EQ(kept, first);
}

TEST_F(BrokerTest, HandsOutWorkingServicesAndThePortSettingsTheDatabaseHolds)
{
    IRelaymint* broker = NewBroker();
    broker->SetOwnerWnd(nullptr);  // the call order of a connection: owner, ready, serial, settings
    broker->SetMode(1);
    EXPECT_EQ(broker->SetLanguage(nullptr), 1);
    EXPECT_TRUE(broker->CheckReady());

    DBClass* db = nullptr;
    Hearthkit* system = nullptr;
    broker->GetDBObject(&db);
    broker->GetSystemObject(&system);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetDataFolder(), home.dataFolder());

    PortSettings empty;
    EXPECT_TRUE(broker->GetPortSettings(&empty));  // nothing stored yet
    EXPECT_EQ(empty.baud, 0);
    EXPECT_TRUE(empty.comIndex.isEmpty());

    ASSERT_TRUE(db->SetComIndex(QStringLiteral("ttyUSB3")));
    ASSERT_TRUE(db->SetBaud(9600));
    ASSERT_TRUE(db->SetTimeout(3));
    // Another broker reads the same stored row.
    PortSettings settings;
    ASSERT_TRUE(NewBroker()->GetPortSettings(&settings));
    EXPECT_EQ(settings.comIndex, QStringLiteral("ttyUSB3"));
    EXPECT_EQ(settings.baud, 9600);
    EXPECT_EQ(settings.ctimeout, 3);
}

}  // namespace
