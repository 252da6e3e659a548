// The language pair, made through the library the plug-in host links.
#include "DBClass.h"
#include "Hearthkit.h"
#include "LangObject.h"
#include "platform/library/SharedLibrary.h"
#include "tests/support/ScratchHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pairs live as long as the process, as they do in the plug-in host (never destroyed, so they stay reachable).
auto* const livePairs = new std::vector<LangObject*>();

TEST(LangObjectTest, MakesOnePairOfNewWorkingObjectsAndLeavesASetPointerAlone)
{
    testsupport::ScratchHome home;
    platform::SharedLibrary glossa = platform::SharedLibrary::load("libGlossa.so");
    platform::SharedLibrary storwell = platform::SharedLibrary::load("libStorwell.so");
    ASSERT_TRUE(glossa.isLoaded()) << glossa.error();
    ASSERT_TRUE(storwell.isLoaded()) << storwell.error();
    auto* createPair = glossa.function<void(LangObject**)>("CreateLangObject");
    auto* createDb = storwell.function<void(DBClass**)>("CreateDBObject");
    auto* freeDb = storwell.function<void(DBClass*)>("FreeDBObject");
    ASSERT_TRUE(createPair && createDb && freeDb);
    glossa.keepLoaded();
    storwell.keepLoaded();

    DBClass* own = nullptr;
    createDb(&own);
    LangObject* pair = nullptr;
    createPair(&pair);
    ASSERT_NE(pair, nullptr);
    livePairs->push_back(pair);
    ASSERT_NE(pair->db, nullptr);
    ASSERT_NE(pair->system, nullptr);
    EXPECT_NE(pair->db, own);

    LangObject* kept = pair;
    createPair(&kept);
    EXPECT_EQ(kept, pair);
    LangObject* second = nullptr;
    createPair(&second);
    ASSERT_NE(second, nullptr);
    livePairs->push_back(second);
    EXPECT_NE(second->db, pair->db);
    EXPECT_NE(second->system, pair->system);

    // The pair's objects work on the same settings file as everyone else's.
    EXPECT_EQ(pair->system->GetDataFolder(), home.dataFolder());
    SystemSettings chosen;
    chosen.language = QStringLiteral("english.la");
    ASSERT_TRUE(pair->db->SetSystemSettings(chosen));
    SystemSettings read;
    ASSERT_TRUE(own->GetSystemSettings(&read));
    EXPECT_EQ(read.language, QStringLiteral("english.la"));
    freeDb(own);
}

}  // namespace
