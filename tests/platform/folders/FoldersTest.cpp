#include "platform/folders/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

class Folders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("HOME", m_root.filePath("home").toLocal8Bit().constData(), 1);
        QDir().mkpath(m_root.filePath("home"));
    }
    void TearDown() override
    {
        platform::overrideFolderRoots(std::nullopt);
        for (const auto& [name, value] : m_saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

    QTemporaryDir m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace

TEST_F(Folders, FollowTheDesktopSettingsWithHomeFallbacks)
{
    const QString home = m_root.filePath("home");
    EXPECT_EQ(platform::documentsFolder(), home + "/Documents");
    EXPECT_EQ(platform::applicationDataFolder(), home + "/.local/share");

    setenv("XDG_DATA_HOME", m_root.filePath("data").toLocal8Bit().constData(), 1);
    EXPECT_EQ(platform::applicationDataFolder(), m_root.filePath("data"));

    // A documents entry that points at the home folder itself means "not set up": use ~/Documents.
    QDir().mkpath(home + "/.config");
    std::ofstream(QString(home + "/.config/user-dirs.dirs").toStdString()) << "XDG_DOCUMENTS_DIR=\"$HOME/\"\n";
    EXPECT_EQ(platform::documentsFolder(), home + "/Documents");
    std::ofstream(QString(home + "/.config/user-dirs.dirs").toStdString()) << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(platform::documentsFolder(), home + "/Dokumente");
}

TEST_F(Folders, NoHomeMeansNoFolders)
{
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home", "/"}) {
        home ? setenv("HOME", home, 1) : unsetenv("HOME");
        EXPECT_EQ(platform::documentsFolder(), QString()) << (home ? home : "(unset)");
        EXPECT_EQ(platform::applicationDataFolder(), QString());
    }
}

TEST_F(Folders, RootsCanBeOverridden)
{
    platform::overrideFolderRoots(platform::FolderRoots{m_root.filePath("d/"), m_root.filePath("a")});
    EXPECT_EQ(platform::documentsFolder(), m_root.filePath("d"));
    EXPECT_EQ(platform::applicationDataFolder(), m_root.filePath("a"));
    platform::overrideFolderRoots(platform::FolderRoots{"relative", ""});
    EXPECT_EQ(platform::documentsFolder(), QString());
    EXPECT_EQ(platform::applicationDataFolder(), QString());
    platform::overrideFolderRoots(std::nullopt);
    EXPECT_EQ(platform::documentsFolder(), m_root.filePath("home") + "/Documents");
}

TEST_F(Folders, EnsureFolderMakesParentsAndRefusesEmpty)
{
    EXPECT_TRUE(platform::ensureFolder(m_root.filePath("x/y/z")));
    EXPECT_TRUE(QDir(m_root.filePath("x/y/z")).exists());
    EXPECT_TRUE(platform::ensureFolder(m_root.filePath("x/y/z")));
    EXPECT_FALSE(platform::ensureFolder(QString()));
    std::ofstream(m_root.filePath("file").toStdString()) << "x";
    EXPECT_FALSE(platform::ensureFolder(m_root.filePath("file")));
}

TEST(ProgramFolder, IsTheExecutablesFolder)
{
    EXPECT_EQ(platform::programFolder(), QCoreApplication::applicationDirPath());
}
