#pragma once
// Shared by the shell's tests: a private home folder (so the settings database is fresh), the program's
// globals reset, and every message box answered and recorded.
#include "platform/dialogs/MessageBox.h"
#include "tests/support/ScratchHome.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

class ShellTest : public ::testing::Test
{
protected:
    ShellTest();
    ~ShellTest() override;

    QString HomePath() const { return m_home.path(); }
    QString DatabasePath() const { return m_home.dataFolder() + QStringLiteral("QuillonDB.dll"); }
    // Records data files in the database's recent-file table: (file name, date text) pairs.
    void SeedRecentFiles(const std::vector<std::pair<QString, QString>>& files) const;
    // One column of every row a query gives, as text.
    QStringList QueryColumn(const QString& sql) const;
    // Changes the database as another writer of it does, beside the running program.
    void StoreElsewhere(const char* sql) const;

    std::vector<platform::MessageBoxRequest> m_boxes;
    std::function<int(const platform::MessageBoxRequest&)> m_answer;  // default: Cancel, or No

private:
    testsupport::ScratchHome m_home;
    platform::ScopedMessageBoxAnswerer m_answerer;
};

// True when this screen gets the display offer at start-up.
bool ScreenGetsDisplayOffer();
