// Cases that run their bodies as an ordinary user and pass, fail or skip there; UnprivilegedRunTest runs them one
// at a time. Each reports the user it ran as.
#include "tests/support/UnprivilegedRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(UnprivilegedSample, Passes)
{
    if (testsupport::RanInUnprivilegedChild())
        return;
    // The body runs as an ordinary user whoever started the program: root's run hands it to "nobody".
    EXPECT_NE(geteuid(), 0u);
}

TEST(UnprivilegedSample, Fails)
{
    if (testsupport::RanInUnprivilegedChild())
        return;
    ADD_FAILURE() << "the sample fails as user " << geteuid();
}

TEST(UnprivilegedSample, Skips)
{
    if (testsupport::RanInUnprivilegedChild())
        return;
    GTEST_SKIP() << "the sample skips as user " << geteuid();
}
