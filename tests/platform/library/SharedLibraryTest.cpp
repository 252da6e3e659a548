#include "platform/library/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SharedLibrary, BareNamesFallBackToTheLoaderSearch)
{
    // Not beside the program, so the loader's own search finds it.
    platform::SharedLibrary library = platform::SharedLibrary::load("libc.so.6");
    ASSERT_TRUE(library) << library.error();
    auto* length = library.function<size_t(const char*)>("strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_EQ(library.symbol("no_such_symbol_here"), nullptr);
}

TEST(SharedLibrary, MissingLibrariesReportWhy)
{
    for (const char* name : {"libNoSuchQuillonLibrary.so", "/nonexistent/libX.so", ""}) {
        platform::SharedLibrary library = platform::SharedLibrary::load(name);
        EXPECT_FALSE(library) << name;
        EXPECT_FALSE(library.error().empty()) << name;
        EXPECT_EQ(library.symbol("anything"), nullptr);
    }
}
