#include "Hearthkit.h"
#include "platform/library/SharedLibrary.h"

#include <gtest/gtest.h>

TEST(HearthkitLibrary, LoadsByNameAndHandsOutAWorkingObject)
{
    platform::SharedLibrary library = platform::SharedLibrary::load("libHearthkit.so");
    ASSERT_TRUE(library) << library.error();
    auto* create = library.function<void(Hearthkit**)>("CreateSystemObject");
    auto* release = library.function<void(Hearthkit*)>("FreeSystemObject");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(release, nullptr);

    Hearthkit* kit = nullptr;
    create(&kit);
    ASSERT_NE(kit, nullptr);
    Hearthkit* const first = kit;
    create(&kit);  // an object already in place is kept
    EXPECT_EQ(kit, first);

    // A few calls spread over the slot table, so a slot out of order shows.
    EXPECT_EQ(kit->ByteToBcd(42), 0x42);                                  // slot 2
    EXPECT_EQ(kit->AnsiToString("08AB12"), "BA8012");                     // slot 4
    EXPECT_FALSE(kit->GetAppFolder().endsWith('/'));                      // slot 9
    QStringList pieces;
    kit->SplitText("abcdef", 4, &pieces);                                 // slot 17
    EXPECT_EQ(pieces, (QStringList{"abcd", "ef"}));
    EXPECT_EQ(kit->IsEmailAddress("a@b.cd"), 1);                          // slot 18
    EXPECT_EQ(kit->IsDigits("123"), 1);                                   // slot 19
    EXPECT_EQ(kit->WideToUtf8(QString::fromUtf8("é")), "\xC3\xA9");       // slot 20
    EXPECT_EQ(kit->FromUtf8("\xC3\xA9"), QString::fromUtf8("é"));         // slot 21
    EXPECT_EQ(kit->IsVistaOrLater(), 1);                                  // slot 23
    EXPECT_EQ(kit->RunElevated("x", "/", "", 0), 0);                      // slot 24
    release(kit);
    release(nullptr);
}
