#pragma once
// A test's view of the settings database: a fresh home, the program's database object, and direct
// access to the file beside it (raw statements through SQLite and the sqlite3 command-line tool).
#include "DBClass.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/TextPrinters.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>

class SettingsFileTest : public testing::Test
{
protected:
    SettingsFileTest();
    ~SettingsFileTest() override;

    QString databasePath() const;
    // Runs statements on the file with a connection of the test's own; fails the test on an error.
    void rawExec(const QString& sql) const;
    // The sqlite3 command-line tool's output for one statement, one line per row, columns joined by '|'.
    QStringList cli(const QString& sql) const;

    testsupport::ScratchHome home;
    DBClass* db = nullptr;
};
