/*
 * Tests where Hearthkit places its folders and what it lists, inside a fixture that points HOME
 * and the XDG variables at a temporary tree and restores all four saved variables afterwards. The
 * folder lookups read the environment and the user-dirs file at each call, so a test can change
 * either between calls. The last test checks that TerminateSelf ends the process with code 0
 * without running exit handlers.
 */
#include "KitHandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Points HOME and the XDG variables into a temporary folder for one test and puts them back afterwards.
class HearthkitFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // QUILLON_EXTRA_PORTS is saved as well although SetUp never sets it, so a test that sets
        // it leaves the process as it found it.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "QUILLON_EXTRA_PORTS"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", path("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", path("home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", path("data").c_str(), 1);
        // The config folder has to exist before a test can write user-dirs.dirs into it.
        QDir().mkpath(QString::fromStdString(path("home/.config")));
    }

    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    std::string path(const std::string& relative) const { return (m_root.path() + "/").toStdString() + relative; }
    QString qpath(const std::string& relative) const { return QString::fromStdString(path(relative)); }

    QTemporaryDir m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(HearthkitFolders, DataFolderIsMadeInsideTheDocumentsFolder)
{
    auto kit = makeKit();
    EXPECT_EQ(kit->GetDataFolder(), qpath("home/Documents/Quillon/"));
    EXPECT_TRUE(QDir(qpath("home/Documents/Quillon/Files")).exists());

    // Writing the user-dirs file between calls moves the documents folder, and $HOME in the entry
    // expands to the temporary home.
    std::ofstream(path("home/.config/user-dirs.dirs")) << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(kit->GetDataFolder(), qpath("home/Papers/Quillon/"));
    EXPECT_TRUE(QDir(qpath("home/Papers/Quillon/Files")).exists());
}

TEST_F(HearthkitFolders, UserDataFolderHasNoTrailingSeparator)
{
    auto kit = makeKit();
    EXPECT_EQ(kit->GetUserDataFolder(), qpath("data/Quillon"));
    EXPECT_TRUE(QDir(qpath("data/Quillon")).exists());
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(kit->GetUserDataFolder(), qpath("home/.local/share/Quillon"));
}

TEST_F(HearthkitFolders, WithoutAHomeNothingIsCreated)
{
    const QString workingFolder = QDir::currentPath();
    // Working inside the temporary root means any folder made from a relative path would appear
    // there and fail the listing check below.
    ASSERT_EQ(chdir(path("").c_str()), 0);
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    auto kit = makeKit();
    EXPECT_EQ(kit->GetDataFolder(), QString());
    EXPECT_EQ(kit->GetUserDataFolder(), QString());
    // Only the home folder that SetUp made may be present, so neither lookup created anything.
    EXPECT_EQ(QDir(qpath("")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"home"});
    ASSERT_TRUE(QDir::setCurrent(workingFolder));
}

TEST_F(HearthkitFolders, ProgramFolderAndLanguageFiles)
{
    auto kit = makeKit();
    const QString programFolder = kit->GetAppFolder();
    EXPECT_EQ(programFolder, QCoreApplication::applicationDirPath());
    EXPECT_FALSE(programFolder.endsWith('/'));

    std::vector<QString>* files = nullptr;
    kit->GetLanguageFiles(&files);
    ASSERT_NE(files, nullptr);
    // The kit's list has no set order, so it is sorted before it is compared with the name-sorted
    // directory listing.
    QStringList listed(files->begin(), files->end());
    listed.sort();
    const QStringList expected =
        QDir(programFolder + "/Language").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System,
                                                    QDir::Name);
    EXPECT_EQ(listed, expected);
    kit->FreeLanguageFiles(files);
    kit->FreeLanguageFiles(nullptr);
}

TEST_F(HearthkitFolders, PortListEndsWithTheExtraPorts)
{
    // The double separator produces an empty entry, which the expected tail shows being dropped,
    // while the blank inside "port b" is kept.
    setenv("QUILLON_EXTRA_PORTS", "/dev/pts/7::/tmp/port b", 1);
    auto kit = makeKit();
    QStringList ports{"stale"};
    kit->GetComPorts(&ports);
    ASSERT_GE(ports.size(), 2);
    EXPECT_FALSE(ports.contains("stale"));
    EXPECT_EQ(ports.mid(ports.size() - 2), (QStringList{"/dev/pts/7", "/tmp/port b"}));
}

TEST(HearthkitProcess, TerminateSelfEndsAtOnceWithExitCodeZero)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style runs the block in a fresh copy of the test program; the exit handler
    // would turn the code into 3, so code 0 shows the process ended without running it.
    EXPECT_EXIT(
        {
            std::atexit([] { std::_Exit(3); });  // would change the code if exit handlers ran
            makeKit()->TerminateSelf();
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
