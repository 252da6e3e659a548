/*
 * Checks how the documents and application data folders are found. Both come from the desktop's
 * settings, either XDG_DATA_HOME or a user-dirs.dirs file under .config, with ~/Documents and
 * ~/.local/share as fallbacks. Both are empty when HOME is unset, empty, relative or the root.
 * Roots set through overrideFolderRoots replace all of this until std::nullopt is passed. The
 * fixture runs each test under the path of its scratch home and clears the override in TearDown;
 * ensureFolder and programFolder are checked alongside.
 */
#include "platform/folders/Folders.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/ScratchHome.h"

namespace {

class Folders : public testing::Test
{
protected:
    // The home fallbacks are under test: the desktop's own data and config folders are left unset.
    void SetUp() override
    {
        // XDG_DATA_HOME is set by one test with setenv, so it must be cleared before the next
        // test.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    // Clears the override so roots set by one test cannot reach the next.
    void TearDown() override { platform::overrideFolderRoots(std::nullopt); }

    QString Home() const { return m_home.path(); }
    QString InHome(const QString& name) const { return QDir(m_home.path()).filePath(name); }

    testsupport::ScratchHome m_home;
};


TEST_F(Folders, FollowTheDesktopSettingsWithHomeFallbacks)
{
    const QString home = Home();
    EXPECT_EQ(platform::documentsFolder(), home + "/Documents");
    EXPECT_EQ(platform::applicationDataFolder(), home + "/.local/share");

    setenv("XDG_DATA_HOME", InHome("data").toLocal8Bit().constData(), 1);
    EXPECT_EQ(platform::applicationDataFolder(), InHome("data"));

    // A documents entry that points at the home folder itself means "not set up": use ~/Documents.
    QDir().mkpath(home + "/.config");
    // The temporary ofstream flushes and closes at the end of the statement, so the file is
    // complete before documentsFolder reads it. The second write truncates the file and replaces
    // the first entry.
    std::ofstream(QString(home + "/.config/user-dirs.dirs").toStdString()) << "XDG_DOCUMENTS_DIR=\"$HOME/\"\n";
    EXPECT_EQ(platform::documentsFolder(), home + "/Documents");
    std::ofstream(QString(home + "/.config/user-dirs.dirs").toStdString()) << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(platform::documentsFolder(), home + "/Dokumente");
}

TEST_F(Folders, NoHomeMeansNoFolders)
{
    // nullptr means HOME is unset. Each of the four values must give empty strings for both
    // folders.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home", "/"}) {
        home ? setenv("HOME", home, 1) : unsetenv("HOME");
        EXPECT_EQ(platform::documentsFolder(), QString()) << (home ? home : "(unset)");
        EXPECT_EQ(platform::applicationDataFolder(), QString());
    }
}

TEST_F(Folders, RootsCanBeOverridden)
{
    // The trailing slash of the documents root is dropped in the result. A relative or empty root
    // gives an empty string, and std::nullopt brings back the folders under home.
    platform::overrideFolderRoots(platform::FolderRoots{InHome("d/"), InHome("a")});
    EXPECT_EQ(platform::documentsFolder(), InHome("d"));
    EXPECT_EQ(platform::applicationDataFolder(), InHome("a"));
    platform::overrideFolderRoots(platform::FolderRoots{"relative", ""});
    EXPECT_EQ(platform::documentsFolder(), QString());
    EXPECT_EQ(platform::applicationDataFolder(), QString());
    platform::overrideFolderRoots(std::nullopt);
    EXPECT_EQ(platform::documentsFolder(), Home() + "/Documents");
}

TEST_F(Folders, EnsureFolderMakesParentsAndRefusesEmpty)
{
    EXPECT_TRUE(platform::ensureFolder(InHome("x/y/z")));
    EXPECT_TRUE(QDir(InHome("x/y/z")).exists());
    // Calling again on a folder that exists still succeeds, while an empty path or the path of a
    // regular file fails.
    EXPECT_TRUE(platform::ensureFolder(InHome("x/y/z")));
    EXPECT_FALSE(platform::ensureFolder(QString()));
    std::ofstream(InHome("file").toStdString()) << "x";
    EXPECT_FALSE(platform::ensureFolder(InHome("file")));
}

TEST(ProgramFolder, IsTheExecutablesFolder)
{
    EXPECT_EQ(platform::programFolder(), QCoreApplication::applicationDirPath());
}

}  // namespace
