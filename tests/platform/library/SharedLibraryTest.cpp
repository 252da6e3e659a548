/*
 * Checks that SharedLibrary::load resolves bare names through the system loader, gives a non-empty
 * error for anything it cannot load, and resolves relative paths against the program folder rather
 * than the working folder. A failed load tests false and returns null for every symbol.
 */
#include "platform/folders/Folders.h"
#include "platform/library/SharedLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

TEST(SharedLibrary, BareNamesFallBackToTheLoaderSearch)
{
    // Not beside the program, so the loader's own search finds it.
    platform::SharedLibrary library = platform::SharedLibrary::load("libc.so.6");
    ASSERT_TRUE(library) << library.error();
    auto* length = library.function<size_t(const char*)>("strlen");
    ASSERT_NE(length, nullptr);
    // strlen("four") is 4, so a correct answer shows the pointer really calls into the C library.
    EXPECT_EQ(length("four"), 4u);
    EXPECT_EQ(library.symbol("no_such_symbol_here"), nullptr);
}

TEST(SharedLibrary, MissingLibrariesReportWhy)
{
    // Covers an unknown bare name, an absolute path that does not exist and the empty name, and
    // each must fail with a reason.
    for (const char* name : {"libNoSuchQuillonLibrary.so", "/nonexistent/libX.so", ""}) {
        platform::SharedLibrary library = platform::SharedLibrary::load(name);
        EXPECT_FALSE(library) << name;
        EXPECT_FALSE(library.error().empty()) << name;
        EXPECT_EQ(library.symbol("anything"), nullptr);
    }
}

TEST(SharedLibrary, RelativePathsStartAtTheProgramFolderNeverAtTheWorkingFolder)
{
    const QString programFolder = platform::programFolder();
    const QString library = QStringLiteral("libHearthkit.so");
    ASSERT_TRUE(QFileInfo::exists(QDir(programFolder).filePath(library)));

    // A copy below the working folder is never loaded by its relative path.
    QTemporaryDir working;
    ASSERT_TRUE(QDir(working.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::copy(QDir(programFolder).filePath(library), working.filePath(QStringLiteral("sub/") + library)));
    const QString before = QDir::currentPath();
    // Both loads run while the temporary folder is current, and the old folder is restored before
    // any check.
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const platform::SharedLibrary fromWorkingFolder = platform::SharedLibrary::load("sub/libHearthkit.so");
    // Climbs out of the program folder and back in by name, for example "../bin/libHearthkit.so"
    // for a program folder ending in bin, which resolves only when counted from the program
    // folder.
    const std::string upAndBack = "../" + QDir(programFolder).dirName().toStdString() + "/libHearthkit.so";
    const platform::SharedLibrary fromProgramFolder = platform::SharedLibrary::load(upAndBack);
    ASSERT_TRUE(QDir::setCurrent(before));

    EXPECT_FALSE(fromWorkingFolder);
    EXPECT_FALSE(fromWorkingFolder.error().empty());
    EXPECT_TRUE(fromProgramFolder) << fromProgramFolder.error();
}
