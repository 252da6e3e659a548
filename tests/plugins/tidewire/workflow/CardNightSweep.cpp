// Measuring, not a test (built, never run by ctest): a card file of four nights and a running day written by a
// download, with one bit flipped in its header, its day list and its night entries' tags, links, list references
// and sequence values, or cut inside its last night.
//  (a) every flip opened: how many opens show fewer nights than the file holds and say nothing;
//  (b) every fifth flip and every cut, each followed by a download from a device that holds only the third to the
//      fifth night (every question answered yes): how many leave the file short of a night it held or of the
//      device's new night.
#include "WorkflowFixture.h"

#include "CardWorkflow.h"
#include "download/CardReading.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyBImage.h"

#include <QDir>

#include <cstdio>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

namespace workflowtests {

namespace {

struct Opened
{
    bool opened = false;
    bool told = false;
    std::set<int> nights;  // days of May
};

Opened Open(const QString& path)
{
    const tidewire::CardReading reading = tidewire::ReadCardFile(path);
    Opened result;
    result.opened = reading.opened;
    result.told = reading.missing.Any();
    for (const PackedDate date : reading.nights)
        result.nights.insert(date & 0x1F);
    return result;
}

class CardNightSweep : public WorkflowTest
{
protected:
    QString CardFile() const { return QDir(DataFolder()).filePath(QStringLiteral("SIMB0001.USR")); }
    void Fresh(const std::vector<uint8_t>& bytes)
    {
        std::filesystem::remove_all(DataFolder().toStdString());
        std::filesystem::create_directories(DataFolder().toStdString());
        ASSERT_TRUE(archivegen::writeFile(CardFile().toStdString(), bytes));
    }
};

constexpr size_t kDayListAt = 1057457;

TEST_F(CardNightSweep, Run)
{
    Start(devicesim::familyBWithNights(4, 0));
    answers["DownloadRaw"] = platform::IDYES;
    tidewire::DownloadCard(context, commands);
    answers["DownloadRaw"] = platform::IDNO;
    const std::vector<uint8_t> whole = ReadFileBytes(CardFile().toStdString());
    std::vector<size_t> entries;
    size_t entry = Le32At(whole, kDayListAt + 5);
    for (int i = 0; i < 4; ++i, entry = Le32At(whole, entry + 1))
        entries.push_back(entry);

    // The bytes swept: header, day list, and of each night its tag, link, list references and sequence value.
    std::vector<size_t> bytes;
    for (size_t at = 0; at < 44; ++at)
        bytes.push_back(at);
    for (size_t at = kDayListAt; at < kDayListAt + 9; ++at)
        bytes.push_back(at);
    for (const size_t night : entries) {
        for (size_t at = 0; at < 5; ++at)
            bytes.push_back(night + at);
        for (size_t at = 69; at < 94; ++at)
            bytes.push_back(night + at);
        for (size_t at = 25; at < 29; ++at)
            bytes.push_back(night + at);
    }
    struct Damage
    {
        size_t at;
        uint8_t flip;  // 0: cut to `at` bytes
    };
    std::vector<Damage> flips;
    for (const size_t at : bytes) {
        for (int bit = 0; bit < 8; ++bit)
            flips.push_back({at, static_cast<uint8_t>(1u << bit)});
    }
    const auto apply = [&](const Damage& damage) {
        std::vector<uint8_t> card = whole;
        if (damage.flip == 0)
            card.resize(damage.at);
        else
            card[damage.at] ^= damage.flip;
        return card;
    };

    int silent = 0, told = 0, refused = 0;
    for (const Damage& damage : flips) {
        Fresh(apply(damage));
        const Opened opened = Open(CardFile());
        if (!opened.opened)
            ++refused;
        else if (opened.told)
            ++told;
        else if (opened.nights.size() < 4) {
            ++silent;
            std::printf("silent: byte %zu flip 0x%02x: %zu nights\n", damage.at, damage.flip, opened.nights.size());
        }
    }
    std::printf("(a) %zu flips: %d fewer nights without a word, %d told, %d refused\n", flips.size(), silent, told,
                refused);

    std::vector<Damage> sample;
    for (size_t i = 0; i < flips.size(); i += 5)
        sample.push_back(flips[i]);
    const size_t flipsSampled = sample.size();
    for (size_t size = entries[3] + 1; size < whole.size(); ++size)
        sample.push_back({size, 0});
    int short_ = 0, shortFlips = 0;
    for (const Damage& damage : sample) {
        Fresh(apply(damage));
        Start(devicesim::familyBWithNights(3, 2));
        tidewire::DownloadCard(context, commands);
        const Opened after = Open(CardFile());
        const bool whole5 = after.nights == std::set<int>{1, 2, 3, 4, 5};
        if (!whole5) {
            ++short_;
            shortFlips += damage.flip != 0;
            std::printf("short: %s %zu flip 0x%02x: %zu nights, last box %s\n", damage.flip ? "byte" : "cut at",
                        damage.at, damage.flip, after.nights.size(), Boxes().empty() ? "" : Boxes().back().c_str());
        }
        frame.calls.clear();
    }
    std::printf("(b) %zu flips and %zu cuts downloaded into: %d short of a night (%d of them flips)\n", flipsSampled,
                sample.size() - flipsSampled, short_, shortFlips);
}

}  // namespace

}  // namespace workflowtests
