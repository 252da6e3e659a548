// Commands after start-up: plug-in commands with their log row, items run by name, menu entries greyed
// and restored by name, the language switch, page set-up, and the shut-down that ends the process.
#include "HostFixture.h"
#include "tests/support/QtMessageLog.h"

#include "PrinterSelection.h"
#include "app/globals/Globals.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/dialogs/PageSetup.h"
#include "platform/display/Display.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <sys/stat.h>

namespace {

using HostRouting = HostFixture;

// Posts the command as a WM_COMMAND with the id in the first parameter and 0 in the second, so the
// frame's own command routing picks the handler, as it would for a menu click.
void SendCommand(CMainFrame* frame, unsigned commandId)
{
    platform::SendMessage(frame, platform::WM_COMMAND, commandId, 0);
}

// One menu entry as the greying tests see it: whether it is enabled, and the command id kept in
// its action data. A greyed entry shows id 0, and a restored one shows its command id again.
struct EntryState
{
    bool enabled;
    int commandId;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of states.
    bool operator==(const EntryState&) const = default;
};

// Keeps the order of the given actions, so an expected vector lists the entries in that same
// order.
std::vector<EntryState> StatesOf(const std::vector<QAction*>& actions)
{
    std::vector<EntryState> states;
    for (const QAction* action : actions)
        states.push_back({action->isEnabled(), action->data().toInt()});
    return states;
}

// Google Test finds this by argument-dependent lookup and uses it in failure messages, printing a
// state as "grey 0" or "enabled 57606".
void PrintTo(const EntryState& state, std::ostream* out)
{
    *out << (state.enabled ? "enabled " : "grey ") << state.commandId;
}

TEST_F(HostRouting, APluginCommandRunsAfterItsLogRowIsWritten)
{
    Start();
    ClearProbeLog();
    // Id 50000 is the first item of the first plug-in, probeA's ProbeOpen. The plug-in is given
    // its language again just before Execute.
    ActionsWithId(50000).front()->trigger();
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probeA:SetLanguage", "probeA:Execute:ProbeOpen"}));
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT LogType FROM LogTable")), QStringList{"Probe A"});
    // The text's own "%d", "%n" and the third "%s" stay as written; "%%" is one "%".
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT LogContent FROM LogTable")),
              QStringList{"Probe A ran Open probe %d%n%s%"});
    // The row is written before the command runs, so its end time is still 0 while its start time
    // is already set.
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT EndTime FROM LogTable")), QStringList{"0"});
    EXPECT_FALSE(QueryColumn(QStringLiteral("SELECT StartTime FROM LogTable WHERE StartTime > 0")).isEmpty());

    ClearProbeLog();
    SendCommand(m_frame, 50003);  // an item without a menu entry still runs by its id
    SendCommand(m_frame, 50499);  // no item
    // Ids continue on from probeA's two items, so probeB has 50002 ProbeFirst, 50003 ProbeHidden
    // and 50004 ProbeLast. Id 50499 lies past every item, so it runs nothing and writes no row.
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probeB:SetLanguage", "probeB:Execute:ProbeHidden"}));
    // There are two rows, one for 50000 above and one for 50003; ClearProbeLog does not empty the
    // log table.
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT LogContent FROM LogTable")).size(), 2);
}

TEST_F(HostRouting, APluginCommandRunsAlsoWhenItsLogRowCannotBeWritten)
{
    Start();
    // Making the database read-only for its owner makes writing the log row fail.
    ASSERT_EQ(chmod(DatabasePath().toLocal8Bit().constData(), 0400), 0);
    ClearProbeLog();
    SendCommand(m_frame, 50001);
    // The file is made writable again right after the command and before any expectation, so
    // whatever follows can write to the database.
    chmod(DatabasePath().toLocal8Bit().constData(), 0600);
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probeA:SetLanguage", "probeA:Execute:ProbeSend"}));
}

TEST_F(HostRouting, ItemsRunByNameWithoutALogRow)
{
    Start();
    ClearProbeLog();
    // Only ProbeLast names an item. The plug-in's own name probeB and the name SettingCommu run
    // nothing.
    for (const char* name : {"", "SettingCommu", "probeB", "ProbeLast"})
        m_frame->CallTransmitMsgString(name);
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probeB:SetLanguage", "probeB:Execute:ProbeLast"}));
    // Running an item by name writes no log row, unlike running it by id.
    EXPECT_TRUE(QueryColumn(QStringLiteral("SELECT id FROM LogTable")).isEmpty());
}

TEST_F(HostRouting, ChangeUiGreysAndRestoresEveryEntryOfTheName)
{
    Start();
    std::vector<QAction*> pageSetUp;
    for (QAction* action : m_frame->findChildren<QAction*>())
        if (action->objectName() == QLatin1String("wavePrintSet"))
            pageSetUp.push_back(action);
    // The same name is on two entries, and both of them follow every call below.
    ASSERT_EQ(pageSetUp.size(), 2u);
    QAction* first = ActionNamed("ProbeFirst");
    ASSERT_NE(first, nullptr);

    // With no file open the program greys the page set-up.
    EXPECT_EQ(StatesOf(pageSetUp), (std::vector<EntryState>{{false, 0}, {false, 0}}));
    m_frame->CallChangeUI("wavePrintSet", 1);  // the id comes back; the frame's update enables it
    EXPECT_EQ(StatesOf(pageSetUp), (std::vector<EntryState>{{true, 57606}, {true, 57606}}));
    // 0 greys both entries and clears their id.
    m_frame->CallChangeUI("wavePrintSet", 0);
    EXPECT_EQ(StatesOf(pageSetUp), (std::vector<EntryState>{{false, 0}, {false, 0}}));
    // A value of 2 leaves both entries as they were.
    m_frame->CallChangeUI("wavePrintSet", 2);
    m_frame->CallChangeUI("ProbeHidden", 0);  // no menu entry
    m_frame->CallChangeUI("Setting", 0);      // a top-level entry is never matched
    EXPECT_EQ(StatesOf(pageSetUp), (std::vector<EntryState>{{false, 0}, {false, 0}}));
    // The Settings top-level popup stays enabled even after its name was given to CallChangeUI.
    EXPECT_TRUE(TopMenu(0)->menuAction()->isEnabled());
    for (QAction* action : m_frame->findChildren<QAction*>())
        if (action->objectName() == QLatin1String("ProbeHidden"))
            ADD_FAILURE() << "an item without a menu entry has an action";

    // Greying an item keeps its action but clears its id to 0.
    m_frame->CallChangeUI("ProbeFirst", 0);
    EXPECT_EQ(StatesOf({first}), (std::vector<EntryState>{{false, 0}}));
    m_frame->CallChangeUI("probeB", 0);  // a nested popup by its name
    // The third entry of Options is the action of probeB's popup, so greying by the plug-in's name
    // greys the whole popup.
    EXPECT_FALSE(TopMenu(1)->actions()[2]->isEnabled());
    m_frame->CallChangeUI("probeB", 1);
    EXPECT_TRUE(TopMenu(1)->actions()[2]->isEnabled());
}

TEST_F(HostRouting, TheLanguageSwitchRecaptionsStoresTheSettingAndKeepsGreyEntriesGrey)
{
    Start();
    m_frame->CallChangeUI("ProbeFirst", 0);
    // ProbeFirst is greyed first, so the test can check that recaptioning leaves a grey entry
    // grey.
    ActionNamed("LangGerman")->trigger();

    // The setting stores the file name that this command stands for.
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT language FROM velksystem")), QStringList{"Deutsch.la"});
    // 50505 is the German command; afterwards only its entry is checked.
    EXPECT_EQ(gLanguageId, 50505);
    EXPECT_TRUE(ActionNamed("LangGerman")->isChecked());
    EXPECT_FALSE(ActionNamed("LangEnglish")->isChecked());
    // The unit text comes from the language file too, so it changes with the language.
    EXPECT_EQ(gLanguageMap["UnKnowUnit"], QStringLiteral("cmWS"));
    EXPECT_EQ(gRecentFileList->horizontalHeaderItem(0)->text(), QStringLiteral("Dateiname"));
    EXPECT_EQ(gRecentFileList->horizontalHeaderItem(1)->text(), QStringLiteral("Datum"));
    // "Setting" is not in the German file: its English caption stays.
    EXPECT_EQ(TopMenu(0)->menuAction()->text(), QStringLiteral("Settings"));
    EXPECT_EQ(Captions(TopMenu(0)), (QStringList{"Kurven", "-", "Seite einrichten"}));
    // A plug-in popup takes the text of its name now, and its items theirs.
    EXPECT_EQ(Captions(TopMenu(1)), (QStringList{"Seite einrichten", "Sprache>", "Sonde B>"}));
    EXPECT_EQ(TopMenu(2)->menuAction()->text(), QStringLiteral("Probe A"));
    EXPECT_EQ(Captions(TopMenu(2)), (QStringList{"Sonde offen"}));
    QAction* first = ActionNamed("ProbeFirst");
    EXPECT_EQ(first->text(), QStringLiteral("Erste"));
    EXPECT_EQ(StatesOf({first}), (std::vector<EntryState>{{false, 0}}));
    // An entry that is not grey keeps its id through the recaptioning: ProbeLast still carries
    // 50004.
    EXPECT_EQ(StatesOf({ActionNamed("ProbeLast")}), (std::vector<EntryState>{{true, 50004}}));

    // The same command again reloads nothing.
    WriteProgramFile(QStringLiteral("Language/Deutsch.la"), "<L><T key=\"Option\">Changed</T></L>");
    // The file has changed on disk, but triggering the language already in use reads nothing, so
    // Options stays "Optionen".
    ActionNamed("LangGerman")->trigger();
    EXPECT_EQ(TopMenu(1)->menuAction()->text(), QStringLiteral("Optionen"));

    // A language without its file loads english.la; the setting keeps the chosen name.
    ActionNamed("LangSpanish")->trigger();
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT language FROM velksystem")), QStringList{"Spanish.la"});
    // The setting and the global id move to Spanish (50506), even though its texts fall back to
    // English.
    EXPECT_EQ(gLanguageId, 50506);
    EXPECT_EQ(TopMenu(1)->menuAction()->text(), QStringLiteral("Options"));
    EXPECT_EQ(gLanguageMap["UnKnowUnit"], QStringLiteral("cmH2O"));

    // The log row keeps the plug-in caption of start-up.
    ActionNamed("ProbeLast")->trigger();
    // LogType holds "Probe B", the caption from start-up, not the German caption now shown in the
    // menu.
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT LogType FROM LogTable")), QStringList{"Probe B"});
}

TEST_F(HostRouting, TheUnitTextFollowsTheSetting)
{
    // The setting is written before Start, so the first language load already sees it.
    UpdateSettings([](SystemSettings& settings) { settings.ishPa = 1; });
    Start();
    // With ishPa set, the unit text is hPa in place of the cmH2O shown by default.
    EXPECT_EQ(gLanguageMap["UnKnowUnit"], QStringLiteral("hPa"));
}

TEST_F(HostRouting, PageSetUpHandsTheChosenPageToTheApplication)
{
    Start();
    // Application properties outlive a single test, so any page layout left by another test is
    // cleared first.
    qApp->setProperty(kSelectedPageLayoutProperty, QVariant());
    {
        platform::ScopedPageSetupAnswerer cancel([](QPrinter& printer) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return false;
        });
        // A cancelled page set-up leaves the application's page unset, even though the answerer
        // changed the printer's orientation.
        SendCommand(m_frame, 57606);
    }
    EXPECT_FALSE(qApp->property(kSelectedPageLayoutProperty).isValid());
    {
        platform::ScopedPageSetupAnswerer ok([](QPrinter& printer) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        });
        // Enabling the entry restores its id 57606; without it ActionsWithId would find no action
        // to trigger.
        m_frame->CallChangeUI("wavePrintSet", 1);
        ASSERT_FALSE(ActionsWithId(57606).empty());
        ActionsWithId(57606).front()->trigger();
    }
    const QVariant layout = qApp->property(kSelectedPageLayoutProperty);
    ASSERT_TRUE(layout.canConvert<QPageLayout>());
    EXPECT_EQ(layout.value<QPageLayout>().orientation(), QPageLayout::Landscape);
    // Accepting also stores the printer the page was set up with.
    EXPECT_TRUE(qApp->property(kSelectedPrinterProperty).isValid());
    // Both properties are cleared so that later tests start with no chosen page.
    qApp->setProperty(kSelectedPageLayoutProperty, QVariant());
    qApp->setProperty(kSelectedPrinterProperty, QVariant());
}

// Page set-up for PDF output (no printer installed) is a dialog of the program's own, without the warning of
// Qt's page set-up, which serves only the system's printers; the paper, orientation and margin chosen in it
// become the program's page.
TEST_F(HostRouting, PageSetUpForPdfOutputTakesTheChoiceWithoutQtsWarning)
{
    Start();
    // A default QPrinter writes PDF only when the system has no printer, and this test depends on
    // that.
    ASSERT_EQ(QPrinter().outputFormat(), QPrinter::PdfFormat) << "no printer of the system";
    qApp->setProperty(kSelectedPageLayoutProperty, QVariant());
    // Collects Qt's messages while the test runs, so the page set-up warning can be looked for
    // below.
    testsupport::QtMessageLog messages;
    bool answered = false;
    platform::ScopedModalDialogAnswerer answer([&answered](QDialog& dialog) {
        auto* size = dialog.findChild<QComboBox*>(QStringLiteral("page_size"));
        auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("page_landscape"));
        auto* left = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("margin_left"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("page_buttons"));
        // A dialog without these named controls is not the program's page dialog. Rejecting it
        // leaves answered false, which fails the check below.
        if (!size || !landscape || !left || !buttons)
            return static_cast<int>(QDialog::Rejected);
        answered = true;
        // A5 is picked in the list by its Qt page-size name.
        size->setCurrentIndex(size->findText(QPageSize(QPageSize::A5).name()));
        landscape->click();
        left->setValue(25);
        buttons->button(QDialogButtonBox::Ok)->click();
        // Clicking OK closes the dialog as accepted, and that result is returned as the dialog's
        // answer.
        return dialog.result();
    });
    // A dialog that runs past the answerer is closed as it shows, and the page stays as it was.
    QTimer closer;
    closer.callOnTimeout([] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(20);
    m_frame->CallChangeUI("wavePrintSet", 1);
    ASSERT_FALSE(ActionsWithId(57606).empty());
    ActionsWithId(57606).front()->trigger();
    closer.stop();

    EXPECT_TRUE(answered);
    // Qt's own page set-up would have logged a warning that mentions non-native printers.
    EXPECT_EQ(messages.containing(QStringLiteral("non-native printers")), QStringList());
    const QVariant stored = qApp->property(kSelectedPageLayoutProperty);
    ASSERT_TRUE(stored.canConvert<QPageLayout>());
    const QPageLayout layout = stored.value<QPageLayout>();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    // The left margin set to 25 comes back as 25 mm.
    EXPECT_DOUBLE_EQ(layout.margins(QPageLayout::Millimeter).left(), 25);
    qApp->setProperty(kSelectedPageLayoutProperty, QVariant());
    qApp->setProperty(kSelectedPrinterProperty, QVariant());
}

TEST_F(HostRouting, TheWaveSettingsDialogTakesItsTextsFromTheHostTable)
{
    Start();
    QString shownTitle;
    // The answerer only records the title and then rejects, so the dialog changes nothing.
    platform::ScopedModalDialogAnswerer answer([&shownTitle](QDialog& dialog) {
        shownTitle = dialog.windowTitle();
        return static_cast<int>(QDialog::Rejected);
    });
    // 57610 opens the wave settings dialog.
    SendCommand(m_frame, 57610);
    EXPECT_EQ(shownTitle, QStringLiteral("Curves of the host"));
}

TEST_F(HostRouting, ShutDownFreesEveryPluginUnloadsThemRestoresTheDisplayAndEndsTheProcess)
{
    Start();
    ClearProbeLog();
    const QString modeLog = m_program.filePath(QStringLiteral("modes.log"));
    platform::ScopedDisplayStandIn display({1280, 1024, 32, 60}, [&modeLog](const DisplayMode& mode) {
        QFile file(modeLog);
        if (file.open(QIODevice::Append))
            file.write(QByteArray::number(mode.width) + "x" + QByteArray::number(mode.height) + "\n");
        return platform::DISP_CHANGE_SUCCESSFUL;
    });
    m_frame->Context().displayChanged = 1;
    // Marks the display as changed and saves 1111x2222, so shut-down has to put that mode back.
    m_frame->Context().savedMode = {1111, 2222, 32, 60};

    EXPECT_EXIT(m_frame->close(), testing::ExitedWithCode(0), "");
    const std::vector<std::string> expected = {
        "probeA:Uninitialize", "probeA:FreeObject", "probeB:Uninitialize", "probeB:FreeObject",
        "probeA:unload",       "probeB:unload",
    };
    // Each plug-in is uninitialised and freed in list order, and the libraries are unloaded only
    // after every object has been freed.
    EXPECT_EQ(ProbeLog(), expected);
    QFile modes(modeLog);
    ASSERT_TRUE(modes.open(QIODevice::ReadOnly));
    // The last mode set is the saved one.
    EXPECT_TRUE(modes.readAll().endsWith("1111x2222\n"));
}

}  // namespace
