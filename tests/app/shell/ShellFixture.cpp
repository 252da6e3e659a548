/*
 * Gives each shell test the same setup: the constructor and destructor both clear the program's
 * globals, so a test starts from empty state and leaves none behind. A message-box answerer
 * records every request and replies with the test's own answer or a default. The database helpers
 * open the file at DatabasePath() afresh on each call, so they see every row the program under
 * test has written by then.
 */
#include "ShellFixture.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "app/shell/DisplayOffer.h"
#include "platform/display/Display.h"

#include <QDir>

#include <sqlite3.h>

namespace {

void ResetGlobals()
{
    // The source is deleted before the pointer is nulled, so one left by a test does not leak.
    delete gpData;
    gpData = nullptr;
    gIsSDCard = 0;
    gLanguageMap.clear();
    gLanguageId = 0;
    gSystemSettings = SystemSettings{};
    gRecentFiles.clear();
}

// The destructor closes the connection however a helper returns, including the early return of a
// failed ASSERT.
struct Database
{
    explicit Database(const QString& path) { sqlite3_open(path.toUtf8().constData(), &handle); }
    ~Database() { sqlite3_close(handle); }
    sqlite3* handle = nullptr;
};

}  // namespace

ShellTest::ShellTest()
    : m_answerer([this](const platform::MessageBoxRequest& request) {
          // Every request is recorded before it is answered. Without m_answer, a Yes/No box gets
          // No and any other box gets Cancel.
          m_boxes.push_back(request);
          if (m_answer)
              return m_answer(request);
          return request.buttons == platform::MessageButtons::YesNo ? platform::IDNO : platform::IDCANCEL;
      })
{
    ResetGlobals();
}

ShellTest::~ShellTest()
{
    ResetGlobals();
}

void ShellTest::SeedRecentFiles(const std::vector<std::pair<QString, QString>>& files) const
{
    // A fresh home has no data folder yet, and SQLite cannot create the database file without it.
    ASSERT_TRUE(QDir().mkpath(m_home.dataFolder()));
    Database db(DatabasePath());
    ASSERT_EQ(sqlite3_exec(db.handle,
                           "CREATE TABLE IF NOT EXISTS rootviewinfo "
                           "(id INTEGER PRIMARY KEY, FileName nchar(32), FileDate nchar(32))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const auto& [name, date] : files) {
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.handle, "INSERT INTO rootviewinfo (FileName, FileDate) VALUES (?, ?)", -1,
                                     &insert, nullptr),
                  SQLITE_OK);
        const QByteArray nameText = name.toUtf8();
        const QByteArray dateText = date.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, so the byte arrays may go out of scope
        // after this round of the loop.
        sqlite3_bind_text(insert, 1, nameText.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, dateText.constData(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
}

QStringList ShellTest::QueryColumn(const QString& sql) const
{
    QStringList values;
    Database db(DatabasePath());
    sqlite3_stmt* query = nullptr;
    // A query that fails to prepare gives an empty list instead of failing the test.
    if (sqlite3_prepare_v2(db.handle, sql.toUtf8().constData(), -1, &query, nullptr) != SQLITE_OK)
        return values;
    while (sqlite3_step(query) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        // sqlite3_column_text gives a null pointer for a NULL cell; such a cell is listed as an
        // empty string, so the list keeps one entry per row.
        values << QString::fromUtf8(text ? text : "");
    }
    sqlite3_finalize(query);
    return values;
}

void ShellTest::StoreElsewhere(const char* sql) const
{
    Database db(DatabasePath());
    EXPECT_EQ(sqlite3_exec(db.handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db.handle);
}

bool ScreenGetsDisplayOffer()
{
    const platform::DisplayMode mode = platform::CurrentDisplayMode();
    return ShouldOfferDisplaySwitch(mode.width, mode.height);
}
