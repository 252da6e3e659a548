#pragma once
// A card data source over a card set written into a temporary folder, with the program state it reads and sets
// held by the test, its loading progress and messages recorded, and language texts made up from their keys.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/cardsource/CDataIOShell.h"
#include "tests/support/cardgen_cardset.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingNotifier.h"

namespace sourcetest {

struct RecordingProgress : IProgress
{
    void Show() override { calls.push_back("show"); }
    void SetRange(int steps) override { calls.push_back("range " + std::to_string(steps)); }
    void SetPos(int step) override { calls.push_back("pos " + std::to_string(step)); }
    void Hide() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

class CardSourceTest : public testing::Test
{
protected:
    CardSourceContext Context()
    {
        CardSourceContext context;
        context.selectFrom = &m_selectFrom;
        context.selectTo = &m_selectTo;
        context.dataFirstDay = &m_dataFirstDay;
        context.dataLastDay = &m_dataLastDay;
        context.showFrom = &m_showFrom;
        context.showTo = &m_showTo;
        context.periodIndex = &m_periodIndex;
        context.isBilevel = &m_isBilevel;
        context.languageText = [](const std::string& key) { return QString::fromStdString("text of " + key); };
        context.progress = &m_progress;
        context.reportError = [this](const QString& message) { m_errors.push_back(message); };
        context.userFile.notifier = &m_notifier;
        context.userFile.backupCopy = [this] { return m_backup; };
        return context;
    }

    // Writes the card set as card.usr, card.idx and card.BPD and opens a new source on it.
    bool Open(const cardgen::CardSet& set)
    {
        m_userPath = set.write(Folder());
        m_source = std::make_unique<CDataIOShell>(Context());
        return m_source->Open(UserPath());
    }

    bool Reopen()
    {
        m_source = std::make_unique<CDataIOShell>(Context());
        return m_source->Open(UserPath());
    }

    std::filesystem::path Folder() const { return m_dir.path().toStdString(); }
    QString UserPath() const { return QString::fromStdString(m_userPath.string()); }

    std::vector<PackedDate> DayDates() const
    {
        std::vector<PackedDate> dates;
        for (const auto& day : m_source->Days())
            dates.push_back(static_cast<PackedDate>(day[2] | day[3] << 8));
        return dates;
    }

    QTemporaryDir m_dir;
    quillon::DateTime m_selectFrom{2012, 1, 1};
    quillon::DateTime m_selectTo{2127, 12, 31};
    quillon::DateTime m_dataFirstDay;
    quillon::DateTime m_dataLastDay;
    quillon::DateTime m_showFrom;
    quillon::DateTime m_showTo;
    int32_t m_periodIndex = 3;
    uint8_t m_isBilevel = 0;
    RecordingProgress m_progress;
    RecordingNotifier m_notifier;
    std::vector<QString> m_errors;
    VelkFile::UsrBackupCopy m_backup;
    std::filesystem::path m_userPath;
    std::unique_ptr<CDataIOShell> m_source;
};

}  // namespace sourcetest
