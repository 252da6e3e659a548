// The current data source is found by name from another module, as the device plug-in finds it.
#include "FakeSource.h"
#include "ShellFixture.h"

#include "app/globals/Globals.h"
#include "platform/library/SharedLibrary.h"

namespace {

TEST_F(ShellTest, ALoadedLibrarySeesTheSourceThatTheProgramHoldsNow)
{
    // When the load fails, the library's error text becomes the failure message.
    platform::SharedLibrary reader = platform::SharedLibrary::load("libQuillonTestGpDataReader.so");
    ASSERT_TRUE(reader) << reader.error();
    auto* readSource = reader.function<CIDataIO*()>("ReadProgramDataSource");
    auto* readCardFlag = reader.function<int()>("ReadProgramCardFlag");
    ASSERT_TRUE(readSource && readCardFlag);

    // The fixture's constructor reset gpData to null, so the library must read null before the
    // test assigns anything.
    EXPECT_EQ(readSource(), nullptr);
    SourceEvents events;
    gpData = new FakeSource(events);
    gIsSDCard = 1;
    EXPECT_EQ(readSource(), gpData);
    EXPECT_EQ(readCardFlag(), 1);

    CIDataIO* first = gpData;
    gpData = new FakeSource(events);
    EXPECT_EQ(readSource(), gpData) << "every read goes through the variable's address";
    // Only the replaced source is deleted here; the one still in gpData is deleted by the
    // fixture's reset when the test ends.
    delete first;
}

}  // namespace
