/*
 * Drives the wave settings dialog through CWaveSetDlgExport::WaveSetDlg and checks what it shows,
 * what it saves and when it refuses. Each test installs a ScopedModalDialogAnswerer whose lambda
 * receives the dialog where it would run modally, finds controls by object name, edits them and
 * returns a result. ScopedMessageBoxAnswerer captures message boxes the same way, so their texts
 * can be checked with no user present. Texts come from a LanguageMap keyed by names such as
 * WaveSetting, and what was saved is checked through fresh COperateXML reads of the file under a
 * ScratchHome.
 */
#include "OperateXML.h"
#include "WaveFileHelpers.h"
#include "WaveSetDlgExport.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using settingtests::ReadBytes;

// Looks up a control by object name anywhere under the dialog; a missing one fails the test with
// its name and comes back as null.
template <typename Control>
Control* Find(QDialog& dialog, const QString& name)
{
    auto* control = dialog.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

// Clicks one standard button of the box named wave_buttons, then returns the dialog's result,
// which tells whether that press accepted the dialog.
int Press(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    Find<QDialogButtonBox>(dialog, QStringLiteral("wave_buttons"))->button(which)->click();
    return dialog.result();
}

// Hands the language table to the entry object and runs the dialog, which the active answerer
// handles; the table may be null.
void RunWaveSettings(LanguageMap* languageMap)
{
    CWaveSetDlgExport entry;
    entry.languageMap = languageMap;
    entry.WaveSetDlg();
}

TEST(WaveSetDialog, SavesTheEditedClassSoThatANewReadSeesIt)
{
    testsupport::ScratchHome home;
    // Reading class 0 and then class 2 leaves class 2 current, so the dialog opens on KV2, and
    // class 0 must come out untouched.
    ASSERT_EQ(COperateXML().ReadWaveConfig(0), DefaultWaveConfig(0));
    ASSERT_EQ(COperateXML().ReadWaveConfig(2), DefaultWaveConfig(2));

    LanguageMap texts{{"WaveSetting", QStringLiteral("R\u00e9glages des courbes")},
                      {"SettingButtonOK", QStringLiteral("Valider")}};
    bool shown = false;
    platform::ScopedModalDialogAnswerer answer([&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("R\u00e9glages des courbes"));
        // KV2 is the label for class 2, and channel 4 shows its stored name SpO2 because the table
        // has no text for it.
        EXPECT_TRUE(Find<QLabel>(dialog, QStringLiteral("wave_device"))->text().endsWith(QStringLiteral("KV2")));
        EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("wave_name_4"))->text(), QStringLiteral("SpO2"));
        EXPECT_EQ(Find<QDialogButtonBox>(dialog, QStringLiteral("wave_buttons"))->button(QDialogButtonBox::Ok)->text(),
                  QStringLiteral("Valider"));
        // A text the table lacks falls back to English rather than a blank button.
        EXPECT_EQ(Find<QDialogButtonBox>(dialog, QStringLiteral("wave_buttons"))->button(QDialogButtonBox::Cancel)->text(),
                  QStringLiteral("Cancel"));

        Find<QCheckBox>(dialog, QStringLiteral("wave_visible_3"))->click();
        // Channels 3 and 5 trade order numbers, so no two channels share one and the OK press is
        // accepted.
        Find<QSpinBox>(dialog, QStringLiteral("wave_order_3"))->setValue(6);
        Find<QSpinBox>(dialog, QStringLiteral("wave_order_5"))->setValue(4);
        // Clearing the enabled mark greys the visible mark out, which keeps its value.
        auto* pulseEnabled = Find<QCheckBox>(dialog, QStringLiteral("wave_enabled_7"));
        pulseEnabled->click();
        EXPECT_FALSE(Find<QCheckBox>(dialog, QStringLiteral("wave_visible_7"))->isEnabled());
        EXPECT_TRUE(Find<QCheckBox>(dialog, QStringLiteral("wave_visible_7"))->isChecked());
        return Press(dialog, QDialogButtonBox::Ok);
    });
    RunWaveSettings(&texts);
    ASSERT_TRUE(shown);

    // Only these four fields differ from class 2's defaults; channel 7 keeps its visible flag
    // although it was disabled.
    WaveConfig expected = DefaultWaveConfig(2);
    expected.channels[3].visible = false;
    expected.channels[3].order = 6;
    expected.channels[5].order = 4;
    expected.channels[7].enabled = false;
    EXPECT_EQ(COperateXML().ReadWaveConfig(2), expected);
    EXPECT_EQ(COperateXML().ReadWaveConfig(0), DefaultWaveConfig(0));
}

// The channels are named in the table's language (a channel whose name the table lacks keeps the stored one);
// what is saved keeps the names the configuration stores.
TEST(WaveSetDialog, NamesTheChannelsInTheTablesLanguageAndSavesTheStoredNames)
{
    testsupport::ScratchHome home;
    ASSERT_EQ(COperateXML().ReadWaveConfig(2), DefaultWaveConfig(2));
    LanguageMap texts{{"Pressurehpa", QStringLiteral("Druck")},
                      {"StatisLeak", QStringLiteral("Leckage")},
                      {"Apnea", QStringLiteral("Apnoe")},
                      {"SetFLOW", QStringLiteral("Fluss")},
                      {"SetTidalVolume", QStringLiteral("Atemzugvolumen")},
                      {"StatisRespiratoryRate", QStringLiteral("Atemfrequenz")},
                      {"SetPulseRate", QStringLiteral("Pulsfrequenz")}};
    QStringList shown;
    platform::ScopedModalDialogAnswerer answer([&shown](QDialog& dialog) {
        // Collects each channel's name label in channel order before anything is changed.
        for (int channel = 0; channel < kWaveChannelCount; ++channel)
            shown << Find<QLabel>(dialog, QStringLiteral("wave_name_%1").arg(channel))->text();
        // Hiding channel 5 makes a change, so OK writes the file and the names stored in it can be
        // checked.
        Find<QCheckBox>(dialog, QStringLiteral("wave_visible_5"))->click();
        return Press(dialog, QDialogButtonBox::Ok);
    });
    RunWaveSettings(&texts);
    EXPECT_EQ(shown, (QStringList{"Druck", "Leckage", "Apnoe", "Fluss", "SpO2", "Atemzugvolumen", "Atemfrequenz",
                                  "Pulsfrequenz"}));

    WaveConfig expected = DefaultWaveConfig(2);
    expected.channels[5].visible = false;
    EXPECT_EQ(COperateXML().ReadWaveConfig(2), expected) << "the stored names stay";
    // The file holds channel 5's stored English name, not the German label the dialog showed.
    EXPECT_TRUE(ReadBytes(COperateXML().FilePath()).contains("name=\"Tidal Volume\""));
}

// The window manager draws the title in a bold face beside its caption buttons (up to four, of some 24 pixels
// each): the dialog is wide enough for both in every language, the long titles too.
TEST(WaveSetDialog, IsWideEnoughForItsTitle)
{
    testsupport::ScratchHome home;
    const char* const titles[] = {"Waveform settings", "R\u00e9glages des courbes", "Ajustes de las curvas",
                                  "Impostazioni delle curve", "Defini\u00e7\u00f5es das curvas",
                                  "\u041d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438 \u043a\u0440\u0438\u0432\u044b\u0445"};
    for (const char* title : titles) {
        const QString caption = QString::fromUtf8(title);
        SCOPED_TRACE(caption.toStdString());
        int width = 0;
        int needed = 0;
        platform::ScopedModalDialogAnswerer answer([&](QDialog& dialog) {
            // The dialog is laid out at its natural size first; the space needed is the caption's
            // width in the bold dialog font plus 4 * 24 = 96 pixels for caption buttons.
            dialog.adjustSize();
            width = dialog.width();
            QFont bold = dialog.font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(caption) + 4 * 24;
            // Rejecting closes the dialog without saving, so only its layout is measured.
            return static_cast<int>(QDialog::Rejected);
        });
        LanguageMap texts{{"WaveSetting", caption}};
        RunWaveSettings(&texts);
        EXPECT_GE(width, needed);
    }
}

TEST(WaveSetDialog, TwoChannelsWithOneOrderNumberAreRefusedWithAMessage)
{
    testsupport::ScratchHome home;
    ASSERT_EQ(COperateXML().ReadWaveConfig(2), DefaultWaveConfig(2));
    std::vector<QString> boxes;
    platform::ScopedMessageBoxAnswerer boxAnswer([&](const platform::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return platform::IDOK;
    });
    int refusedResult = -1;
    bool stillOpen = false;
    platform::ScopedModalDialogAnswerer answer([&](QDialog& dialog) {
        // Giving channel 2 the same order as channel 0 must bring up the WaveOrderTwice message
        // and keep the dialog open, so the first OK press is not accepted.
        auto* pressure = Find<QSpinBox>(dialog, QStringLiteral("wave_order_0"));
        Find<QSpinBox>(dialog, QStringLiteral("wave_order_2"))->setValue(pressure->value());
        refusedResult = Press(dialog, QDialogButtonBox::Ok);
        stillOpen = dialog.isVisible() || refusedResult != QDialog::Accepted;
        // The user gives the channel its own number again and confirms.
        Find<QSpinBox>(dialog, QStringLiteral("wave_order_2"))->setValue(3);
        return Press(dialog, QDialogButtonBox::Ok);
    });
    LanguageMap texts{{"WaveOrderTwice", QStringLiteral("Same number twice")}};
    RunWaveSettings(&texts);
    EXPECT_NE(refusedResult, QDialog::Accepted);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("Same number twice")});
    // Channel 2 got back its default order, so after the second OK the file holds exactly class
    // 2's defaults.
    EXPECT_EQ(COperateXML().ReadWaveConfig(2), DefaultWaveConfig(2));
}

TEST(WaveSetDialog, CancelLeavesTheFileAsItWas)
{
    testsupport::ScratchHome home;
    const COperateXML store;
    // The bytes are taken after class 1 has been read, as the baseline the cancelled dialog must
    // leave alone.
    ASSERT_EQ(store.ReadWaveConfig(1), DefaultWaveConfig(1));
    const QByteArray before = ReadBytes(store.FilePath());

    platform::ScopedModalDialogAnswerer answer([](QDialog& dialog) {
        // A real edit, so only Cancel keeps it out of the file.
        Find<QCheckBox>(dialog, QStringLiteral("wave_enabled_0"))->click();
        return Press(dialog, QDialogButtonBox::Cancel);
    });
    // With no language table the dialog still opens and is answered with Cancel.
    RunWaveSettings(nullptr);
    EXPECT_EQ(ReadBytes(store.FilePath()), before);
}

TEST(WaveSetDialog, TellsTheUserWhenTheSettingsCannotBeSaved)
{
    testsupport::ScratchHome home;
    // A plain file where the configuration folder belongs makes the save fail.
    ASSERT_TRUE(settingtests::WriteBytes(home.path() + QStringLiteral("/.local/share/Quillon/Config"), "x"));

    platform::ScopedModalDialogAnswerer answer([](QDialog& dialog) { return Press(dialog, QDialogButtonBox::Ok); });
    std::vector<platform::MessageBoxRequest> boxes;
    platform::ScopedMessageBoxAnswerer boxAnswer([&](const platform::MessageBoxRequest& request) {
        boxes.push_back(request);
        return platform::IDOK;
    });
    LanguageMap texts{{"WaveSaveFailed", QStringLiteral("Not saved")}};
    RunWaveSettings(&texts);
    // Exactly one message box, and it carries the WaveSaveFailed text.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Not saved"));
}

}  // namespace
