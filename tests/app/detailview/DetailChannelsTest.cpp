// Which channels the detail view shows, from a real wave configuration file in a temporary home.
#include "app/detailview/DetailChannels.h"
#include "OperateXML.h"
#include "WaveSetDlgExport.h"
#include "platform/dialogs/ModalDialog.h"
#include "tests/app/detailview/ModelSource.h"
#include "tests/support/ScratchHome.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Gathers the display number of each of the eight channel slots: 0 means not shown, otherwise its
// 1-based position among the shown strips.
std::array<int, 8> Numbers(const ChannelSet& set)
{
    std::array<int, 8> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = set.channels[i].number;
    return numbers;
}

// One source model with the device class and the slot numbering that LoadChannels is expected to
// give it.
struct ChannelCase
{
    // Label printed with a failed expectation.
    const char* what;
    // False models the archive source; the table expects class 0 for it whatever the family.
    bool card;
    const char* family;
    int modes;
    int oximetry;
    int ventilation;
    int deviceClass;
    std::array<int, 8> numbers;
};

// The table gives class 0 to the archive source and to an unknown family, class 1 to Kv1 families
// and class 2 to Kv2. Oximetry adds slots 4 and 7, and ventilation adds slots 5 and 6. The Kv1BPAP
// rows differ only in modes, 3 against 4, and only 4 gives the ventilation slots; Kv1CPAP with
// modes 4 still gets none.
TEST(DetailChannels, ClassCapabilitiesAndNumbering)
{
    const ChannelCase cases[] = {
        {"archive source", false, "Kv2", 0, 1, 1, 0, {1, 2, 3, 4, 0, 0, 0, 0}},
        {"card, unknown model", true, "Other", 0, 1, 1, 0, {1, 2, 3, 4, 0, 0, 0, 0}},
        {"Kv1CPAP", true, "Kv1CPAP", 4, 0, 0, 1, {1, 2, 3, 4, 0, 0, 0, 0}},
        {"Kv1Auto", true, "Kv1Auto", 0, 0, 0, 1, {1, 2, 3, 4, 0, 0, 0, 0}},
        {"Kv1BPAP without ventilation", true, "Kv1BPAP", 3, 0, 0, 1, {1, 2, 3, 4, 0, 0, 0, 0}},
        {"Kv1BPAP with ventilation", true, "Kv1BPAP", 4, 0, 0, 1, {1, 2, 3, 4, 0, 5, 6, 0}},
        {"Kv2 bare", true, "Kv2", 0, 0, 0, 2, {1, 2, 3, 4, 0, 0, 0, 0}},
        {"Kv2 oximetry", true, "Kv2", 0, 1, 0, 2, {1, 2, 3, 4, 5, 0, 0, 6}},
        {"Kv2 ventilation", true, "Kv2", 0, 0, 1, 2, {1, 2, 3, 4, 0, 5, 6, 0}},
        {"Kv2 everything", true, "Kv2", 0, 1, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const ChannelCase& c : cases) {
        // A fresh home for each case, so no stored choice from an earlier case changes the
        // defaults.
        testsupport::ScratchHome home;
        ModelSource source(c.card, QString::fromLatin1(c.family), c.modes, c.oximetry, c.ventilation);
        const ChannelSet set = LoadChannels(&source, COperateXML());
        EXPECT_EQ(set.device.deviceClass, c.deviceClass) << c.what;
        EXPECT_EQ(Numbers(set), c.numbers) << c.what;
        // shownCount must equal the count of non-zero numbers; for "Kv2 oximetry" that is six.
        int shown = 0;
        for (int n : c.numbers)
            shown += n != 0;
        EXPECT_EQ(set.shownCount, shown) << c.what;
    }
}

TEST(DetailChannels, NoSourceIsClassZero)
{
    testsupport::ScratchHome home;
    // A null source still gives class 0 and the four base strips.
    const ChannelSet set = LoadChannels(nullptr, COperateXML());
    EXPECT_EQ(set.device.deviceClass, 0);
    EXPECT_EQ(set.shownCount, 4);
}

TEST(DetailChannels, EachClassKeepsItsOwnChoicesAcrossModelChanges)
{
    testsupport::ScratchHome home;
    ModelSource kv2(true, QStringLiteral("Kv2"), 0, 1, 1);
    ModelSource kv1(true, QStringLiteral("Kv1CPAP"));
    ASSERT_EQ(LoadChannels(&kv2, COperateXML()).shownCount, 8);

    // Class 2 is Kv2's entry in the store; hiding leak there must leave Kv1, class 1, untouched.
    WaveConfig choice = COperateXML().ReadWaveConfig(2);
    choice.channels[kChannelLeak].visible = false;
    ASSERT_EQ(COperateXML().ChangeWaveConfig(choice), WaveStoreOutcome::Stored);

    EXPECT_EQ(Numbers(LoadChannels(&kv1, COperateXML())), (std::array<int, 8>{1, 2, 3, 4, 0, 0, 0, 0}));
    const ChannelSet again = LoadChannels(&kv2, COperateXML());
    // With leak in slot 1 hidden, every later shown slot moves down one: 1, 0, 2, 3, 4, 5, 6, 7,
    // so seven are shown.
    EXPECT_EQ(Numbers(again), (std::array<int, 8>{1, 0, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(again.shownCount, 7);
}

TEST(DetailChannels, ADamagedConfigurationGivesDefaults)
{
    testsupport::ScratchHome home;
    const COperateXML store;
    ModelSource kv2(true, QStringLiteral("Kv2"), 0, 1, 1);
    ASSERT_EQ(LoadChannels(&kv2, store).shownCount, 8);
    // A well-formed class whose item lacks settings, a truncated tag, an empty file and binary
    // bytes all must fall back to eight strips numbered 1 to 8.
    const char* damages[] = {
        "<WaveConfig><Class id=\"2\"><Item id=\"0\"/></Class></WaveConfig>",
        "<WaveConfig><Class",
        "",
        "\x01\x02garbage",
    };
    for (const char* damage : damages) {
        // The store's file is truncated and rewritten on each pass, so each damage is tested
        // alone.
        QFile file(store.FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        file.close();
        const ChannelSet set = LoadChannels(&kv2, store);
        EXPECT_EQ(Numbers(set), (std::array<int, 8>{1, 2, 3, 4, 5, 6, 7, 8})) << damage;
    }
}

// Shown strips fill pages in slot order, stripsPerPage to a page, with hidden slots on page 0. Six
// shown with two to a page therefore gives three pages, with slots 5 and 6 both on page 3.
TEST(DetailChannels, PrintedPagesHoldTheirStripsInTheChannelsOrder)
{
    struct PlanCase
    {
        int oximetry;
        int ventilation;
        int stripsPerPage;
        int pages;
        std::array<int, 8> pageOfChannel;
    };
    // Kv2: six shown without oximetry or without ventilation, eight with both, four with neither; four strips to
    // a portrait page, two to a landscape one.
    const PlanCase cases[] = {
        {0, 1, 4, 2, {1, 1, 1, 1, 0, 2, 2, 0}}, {1, 1, 4, 2, {1, 1, 1, 1, 2, 2, 2, 2}},
        {0, 0, 4, 1, {1, 1, 1, 1, 0, 0, 0, 0}}, {0, 1, 2, 3, {1, 1, 2, 2, 0, 3, 3, 0}},
        {1, 1, 2, 4, {1, 1, 2, 2, 3, 3, 4, 4}}, {0, 0, 2, 2, {1, 1, 2, 2, 0, 0, 0, 0}},
    };
    for (const PlanCase& c : cases) {
        testsupport::ScratchHome home;
        ModelSource kv2(true, QStringLiteral("Kv2"), 0, c.oximetry, c.ventilation);
        const PrintPagePlan plan = PlanPrintPages(LoadChannels(&kv2, COperateXML()), c.stripsPerPage);
        EXPECT_EQ(plan.pageCount, c.pages) << c.stripsPerPage;
        EXPECT_EQ(plan.pageOfChannel, c.pageOfChannel) << c.stripsPerPage;
    }

    // Exactly five: two pages of four strips, the fifth alone on the second; three pages of two.
    testsupport::ScratchHome home;
    ModelSource kv2(true, QStringLiteral("Kv2"), 0, 1, 1);
    LoadChannels(&kv2, COperateXML());
    WaveConfig choice = COperateXML().ReadWaveConfig(2);
    // Hiding these three leaves the four base slots and slot 4. The plans below show that they sit
    // in slots 5, 6 and 7.
    choice.channels[kChannelTidalVolume].visible = false;
    choice.channels[kChannelRespRate].visible = false;
    choice.channels[kChannelPulse].visible = false;
    ASSERT_EQ(COperateXML().ChangeWaveConfig(choice), WaveStoreOutcome::Stored);
    const ChannelSet five = LoadChannels(&kv2, COperateXML());
    EXPECT_EQ(five.shownCount, 5);
    const PrintPagePlan fours = PlanPrintPages(five, 4);
    // Five strips at four to a page need two pages, and at two to a page three, with the fifth
    // alone on the last page.
    EXPECT_EQ(fours.pageCount, 2);
    EXPECT_EQ(fours.pageOfChannel, (std::array<int, 8>{1, 1, 1, 1, 2, 0, 0, 0}));
    const PrintPagePlan twos = PlanPrintPages(five, 2);
    EXPECT_EQ(twos.pageCount, 3);
    EXPECT_EQ(twos.pageOfChannel, (std::array<int, 8>{1, 1, 2, 2, 3, 0, 0, 0}));
}

TEST(DetailChannels, AChangeInTheWaveSettingsDialogShowsAtTheNextLoad)
{
    testsupport::ScratchHome home;
    ModelSource kv2(true, QStringLiteral("Kv2"), 0, 1, 1);
    ASSERT_EQ(LoadChannels(&kv2, COperateXML()).shownCount, 8);

    platform::ScopedModalDialogAnswerer answer([](QDialog& dialog) {
        auto* visible = dialog.findChild<QCheckBox*>(QStringLiteral("wave_visible_%1").arg(kChannelFlow));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a lambda that
        // returns a value.
        EXPECT_NE(visible, nullptr);
        if (visible)
            visible->click();
        // Clicking OK accepts the dialog, and the store is only expected to hold the change after
        // that.
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("wave_buttons"))->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    CWaveSetDlgExport entry;
    entry.WaveSetDlg();

    const ChannelSet set = LoadChannels(&kv2, COperateXML());
    EXPECT_EQ(set.shownCount, 7);
    EXPECT_EQ(set.channels[kChannelFlow].number, 0);
    // Flow is hidden ahead of SpO2, so SpO2 in slot 4 moves down to number 4.
    EXPECT_EQ(set.channels[kChannelSpO2].number, 4);
}

}  // namespace
