#pragma once
// A card data source over a card set written into a temporary folder, with the program state it reads and sets
// held by the test's recording host.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/cardsource/CDataIOShell.h"
#include "tests/support/cardgen_cardset.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingSourceHost.h"

namespace sourcetest {

class CardSourceTest : public testing::Test
{
protected:
    CardSourceTest() { m_host.selectFrom = quillon::DateTime(2012, 1, 1); }

    // Writes the card set as card.usr, card.idx and card.BPD and opens a new source on it.
    bool Open(const cardgen::CardSet& set)
    {
        m_userPath = set.write(Folder());
        m_source = std::make_unique<CDataIOShell>(m_host);
        return m_source->Open(UserPath());
    }

    bool Reopen()
    {
        m_source = std::make_unique<CDataIOShell>(m_host);
        return m_source->Open(UserPath());
    }

    std::filesystem::path Folder() const { return m_dir.path().toStdString(); }
    QString UserPath() const { return QString::fromStdString(m_userPath.string()); }

    std::vector<PackedDate> DayDates() const
    {
        std::vector<PackedDate> dates;
        for (const auto& day : m_source->CardSet().Days())
            dates.push_back(static_cast<PackedDate>(day[2] | day[3] << 8));
        return dates;
    }

    QTemporaryDir m_dir;
    RecordingSourceHost m_host;
    // The host's fields under the names the tests use.
    quillon::DateTime& m_selectFrom = m_host.selectFrom;
    quillon::DateTime& m_selectTo = m_host.selectTo;
    quillon::DateTime& m_dataFirstDay = m_host.dataFirstDay;
    quillon::DateTime& m_dataLastDay = m_host.dataLastDay;
    quillon::DateTime& m_showFrom = m_host.showFrom;
    quillon::DateTime& m_showTo = m_host.showTo;
    int32_t& m_periodIndex = m_host.periodIndex;
    uint8_t& m_isBilevel = m_host.bilevel;
    RecordingProgress& m_progress = m_host.progress;
    RecordingNotifier& m_notifier = m_host.notifier;
    std::vector<QString>& m_errors = m_host.errors;
    BackupCopy& m_backup = m_host.backup;
    std::filesystem::path m_userPath;
    std::unique_ptr<CDataIOShell> m_source;
};

}  // namespace sourcetest
