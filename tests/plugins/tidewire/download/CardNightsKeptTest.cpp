// The nets under every write of a card file by a download, each at its own level: the nights a file holds, counted
// from its bytes also where the open refuses the file, and the check of the bytes about to be written against those
// nights and the device's, record by record.
#include <array>
#include <optional>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "download/CardDownload.h"
#include "download/CardImage.h"
#include "download/CardNight.h"
#include "download/CardReading.h"
#include "download/NightsKept.h"
#include "platform/files/WholeFile.h"
#include "tests/plugins/tidewire/download/ImageSectorSource.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyBImage.h"

namespace cardnightskept {

constexpr uint32_t kDeviceSector = 0xFC00;
constexpr size_t kDayListAt = 1057457;
constexpr size_t kRecordAt = 5;  // a night entry's record, after its tag and link

// The device holding May's nights from the first on, `count` of them, and a running day on 1 June.
std::vector<uint8_t> Device(int count)
{
    std::vector<devicesim::FamilyBDay> nights;
    for (int day = 1; day <= count; ++day) {
        devicesim::FamilyBDay night;
        night.entry = static_cast<uint32_t>(day - 1);
        night.sequence = static_cast<uint32_t>(day);
        night.day = day;
        night.runs = {{10, 200}, {12, 220}};
        night.apneas = {{1, 2, 12}};
        nights.push_back(night);
    }
    return devicesim::familyBImage("Ana Lee", nights, {2024, 6, 1}).build();
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The night entries of a card file as its chain links them.
std::vector<size_t> Chain(const std::vector<uint8_t>& card)
{
    std::vector<size_t> entries;
    size_t entry = Le32(card, kDayListAt + 5);
    for (uint32_t count = Le32(card, kDayListAt + 1); count > 0; --count, entry = Le32(card, entry + 1))
        entries.push_back(entry);
    return entries;
}

tidewire::CardNight NightOf(const std::vector<uint8_t>& card, size_t night)
{
    return tidewire::CardNightOf(std::span<const uint8_t>(card).subspan(Chain(card)[night] + kRecordAt).first<64>());
}

// The card file without one of its nights, as a writer that left it out would give it: the chain linked around
// it, the day list counting one less, the entry's own tag gone.
std::vector<uint8_t> Without(std::vector<uint8_t> card, size_t night)
{
    const std::vector<size_t> entries = Chain(card);
    PutLe32(card, night == 0 ? kDayListAt + 5 : entries[night - 1] + 1, Le32(card, entries[night] + 1));
    PutLe32(card, kDayListAt + 1, Le32(card, kDayListAt + 1) - 1);
    card[entries[night]] = 0;
    return card;
}

class SilentPrompts : public tidewire::IDownloadPrompts
{
public:
    void ShowNewDays(bool, int) override {}
    bool AskForDetail() override { return false; }
};

class CardNightsKeptTest : public testing::Test
{
protected:
    // The card file after a download of the device into it.
    std::vector<uint8_t> Download(const std::vector<uint8_t>& device, tidewire::CardTarget target)
    {
        ImageSectorSource source(device);
        tidewire::CCardImage image(source);
        std::array<uint8_t, 512> sector{};
        std::copy_n(device.begin() + kDeviceSector, sector.size(), sector.begin());
        SilentPrompts prompts;
        EXPECT_TRUE(tidewire::DownloadToCard(image, sector, m_path, target, prompts).ok());
        return platform::readWholeFile(m_path).value_or(std::vector<uint8_t>{});
    }
    // The nights of the device, as its index holds them.
    static std::vector<tidewire::CardNight> DeviceNights(const std::vector<uint8_t>& device)
    {
        ImageSectorSource source(device);
        tidewire::CCardImage image(source);
        EXPECT_GE(image.ScanNewDays(0, 0), 0);
        return image.Nights();
    }
    void Write(const std::vector<uint8_t>& card) const
    {
        ASSERT_TRUE(archivegen::writeFile(m_path.toStdString(), card));
    }

    QTemporaryDir m_folder;
    QString m_path = m_folder.filePath("SIMB0001.USR");
};

// The download counts the nights of the file it replaces from its bytes, as a repair keeps them: also where the
// open refuses the file, a fixed block's tag gone.
TEST_F(CardNightsKeptTest, TheNightsHeldAreThoseOfTheFilesBytesAlsoWhereTheOpenRefusesIt)
{
    const std::vector<uint8_t> whole = Download(Device(4), tidewire::CardTarget::NewFile);
    const std::vector<tidewire::CardNight> nights = tidewire::CardNightsIn(whole);
    ASSERT_EQ(nights.size(), 4u);
    const struct
    {
        const char* name;
        size_t at;
        uint8_t flip;
        bool opens;
    } cases[] = {
        {"whole", 0, 0, true},
        {"the patient block's tag gone", 557, 0xF2, false},
        {"the device block's tag gone", 44, 0xF3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> card = whole;
        card[c.at] ^= c.flip;
        Write(card);
        ASSERT_EQ(tidewire::ReadCardFile(m_path).opened, c.opens);
        EXPECT_EQ(tidewire::CardNightsHeld(m_path), nights);
    }
}

// The check before writing takes the bytes about to be written: every night of the old file and every night of the
// device after its last one must be there, each by its record, so that a write leaving out one of two records of one
// date is refused although every date is there. The bytes are a real update, or a repair, with one night taken out.
TEST_F(CardNightsKeptTest, TheCheckBeforeWritingFindsEveryNightTheBytesWrittenLeaveOut)
{
    const std::vector<uint8_t> device = Device(5);
    const std::vector<uint8_t> four = Download(Device(4), tidewire::CardTarget::NewFile);
    std::vector<uint8_t> twoOfOneDate = four;
    twoOfOneDate[Chain(four)[1] + kRecordAt + 2] ^= 0x01;  // the second night's date, the third's
    const struct
    {
        const char* name;
        const std::vector<uint8_t>& old;
        tidewire::CardTarget target;
        std::optional<size_t> leftOut;  // the night of the bytes written taken out
    } cases[] = {
        {"every night written", four, tidewire::CardTarget::UpdateFile, std::nullopt},
        {"a night of the old file left out", four, tidewire::CardTarget::UpdateFile, 1},
        {"the device's night after the old file's last left out", four, tidewire::CardTarget::UpdateFile, 4},
        {"one of two records of one date left out", twoOfOneDate, tidewire::CardTarget::RepairFile, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.old);
        const std::vector<tidewire::CardNight> held = tidewire::CardNightsIn(c.old);
        const std::vector<uint8_t> written = Download(device, c.target);
        ASSERT_EQ(tidewire::CardNightsLeftOut(held, DeviceNights(device), written), std::vector<tidewire::CardNight>{});
        if (!c.leftOut)
            continue;
        EXPECT_EQ(tidewire::CardNightsLeftOut(held, DeviceNights(device), Without(written, *c.leftOut)),
                  std::vector<tidewire::CardNight>{NightOf(written, *c.leftOut)});
    }
}

}  // namespace cardnightskept
