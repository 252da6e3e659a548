/*
 * Checks that VelkFile::FindCardFile resolves a requested path in a temporary folder to an
 * existing regular file whose name matches without regard to case. An exact-case match is
 * preferred, and a folder or an absent name yields an empty string.
 */
#include <filesystem>
#include <fstream>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/cardfiles/CardFileNames.h"

TEST(CardFileNames, NamesAreFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::ofstream(dir.filePath("X1234.BPD").toStdString()) << "x";
    std::ofstream(dir.filePath("x1234.bpd").toStdString()) << "x";
    std::ofstream(dir.filePath("p0001.Usr").toStdString()) << "x";
    QDir(dir.path()).mkdir("FOLDER.IDX");

    struct Case
    {
        const char* asked;
        const char* found;  // nullptr: none
    };
    const Case cases[] = {
        {"X1234.BPD", "X1234.BPD"},
        {"x1234.bpd", "x1234.bpd"},
        {"X1234.bpd", "X1234.BPD"},  // first in name order
        {"P0001.USR", "p0001.Usr"},
        {"folder.idx", nullptr},  // a folder is not a card file
        {"p0002.usr", nullptr},
    };
    // Each expectation is a full path inside the temporary folder, or an empty QString when
    // nothing should match; the requested name is streamed so a failing row names itself.
    for (const Case& c : cases) {
        const QString found = VelkFile::FindCardFile(dir.filePath(c.asked));
        EXPECT_EQ(found, c.found ? dir.filePath(c.found) : QString()) << c.asked;
    }
}
