// The two commands of the plug-in object: which dialogs open, what reaches the desktop, what is written.
#include "ModalAnswerer.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/UrlOpener.h"
#include "platform/profile/ProfileFile.h"
#include "plugins/email/core/CEmailCore.h"
#include "plugins/email/core/CEmailSelectDlg.h"
#include "tests/support/ScratchHome.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace emailtests {
namespace {

// Values of HasDefault and Client in the Email section of Email.INI, written before a command runs
// and read back after it. In the table, Client 0 sends a mailto: URL to the desktop, and Client 1
// or 2 opens dialog 23003.
struct Profile
{
    // With 1, EmailOneName goes straight to the stored client. With 0, or with no profile file at
    // all, the choice dialog 23004 opens first.
    int hasDefault;
    int client;
};

// How the test answers the choice dialog.
struct Choice
{
    const char* radio;  // "23040" system client, "23041" built-in sender
    bool tick;          // set as default
    bool ok;            // OK, else Cancel
};

// One table row: the starting profile, the command name, the desktop's answer to a URL, how the
// choice dialog is answered, and everything that must be seen and stored afterwards.
struct ExecuteCase
{
    const char* what;
    std::optional<Profile> before;
    const char* command;
    // Returned by the stubbed URL opener, so false makes the desktop fail to open mailto:.
    bool urlOpens;
    Choice choice;
    // Object names of the modal dialogs in the order they appeared, as ModalAnswerer records them.
    QStringList expectedDialogs;
    QStringList expectedUrls;
    // Message box texts. The language table maps EmailClientFailure to "T:EmailClientFailure", so
    // a match shows the text came from that key.
    QStringList expectedMessages;
    std::optional<Profile> after;  // nullopt: no profile file
};

class EmailCommands : public testing::TestWithParam<ExecuteCase>
{
protected:
    // The after-checks read this path, so the core must resolve the same file under the scratch
    // home. Otherwise every read falls back to -9.
    QString ProfilePath() const { return home.path() + QStringLiteral("/.local/share/Quillon/Config/Email.INI"); }

    testsupport::ScratchHome home;
};

TEST_P(EmailCommands, Execute)
{
    const ExecuteCase& c = GetParam();
    // Without a starting profile, neither the file nor its folder exists, which is the first-run
    // state.
    if (c.before) {
        QDir().mkpath(QFileInfo(ProfilePath()).absolutePath());
        platform::WriteProfileString(ProfilePath(), QStringLiteral("Email"), QStringLiteral("HasDefault"),
                                     QString::number(c.before->hasDefault));
        platform::WriteProfileString(ProfilePath(), QStringLiteral("Email"), QStringLiteral("Client"),
                                     QString::number(c.before->client));
    }
    QStringList urls;
    QStringList messages;
    // While these objects live, every URL and message text the core sends is recorded. The opener
    // answers c.urlOpens, and every message box answers IDOK.
    const platform::ScopedUrlOpenAnswerer desktop([&](const QUrl& url) {
        urls << url.toString();
        return c.urlOpens;
    });
    const platform::ScopedMessageBoxAnswerer boxes([&](const platform::MessageBoxRequest& request) {
        messages << request.text;
        return platform::IDOK;
    });
    QStringList choiceState;
    // Any dialog other than 23004 is rejected at once, so later dialogs are only recorded, never
    // driven. For 23004 the starting radio and tick are recorded before anything is clicked, so
    // the first-run checks see the dialog's own defaults.
    ModalAnswerer answerer([&](QWidget* dialog) {
        if (dialog->objectName() != QStringLiteral("23004")) {
            static_cast<QDialog*>(dialog)->reject();
            return;
        }
        const auto button = [dialog](const char* id) {
            return dialog->findChild<QAbstractButton*>(QString::fromLatin1(id));
        };
        choiceState << (button("23040")->isChecked() ? QStringLiteral("system") : QStringLiteral("built-in"))
                    << (button("23039")->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear"));
        button(c.choice.radio)->click();
        // A click toggles the box, so it is clicked only when its state differs from the wanted
        // one. Clicking it every time would flip an already correct state.
        if (button("23039")->isChecked() != c.choice.tick)
            button("23039")->click();
        // Button "1" is OK and "2" is Cancel, matching the Choice field.
        button(c.choice.ok ? "1" : "2")->click();
    });

    // The core is made after the answerers, so its dialogs, URLs and messages all reach them.
    email::CEmailCore core;
    LanguageMap table{{"EmailClientFailure", "T:EmailClientFailure"}};
    core.SetLanguage(&table);
    core.Execute(c.command);

    EXPECT_EQ(answerer.shown, c.expectedDialogs);
    EXPECT_EQ(urls, c.expectedUrls);
    EXPECT_EQ(messages, c.expectedMessages);
    // -9 is the fallback for a missing key, and no case expects it, so a key that was never
    // written fails the comparison.
    if (c.after) {
        EXPECT_EQ(platform::ReadProfileInt(ProfilePath(), QStringLiteral("Email"), QStringLiteral("HasDefault"), -9),
                  c.after->hasDefault);
        EXPECT_EQ(platform::ReadProfileInt(ProfilePath(), QStringLiteral("Email"), QStringLiteral("Client"), -9),
                  c.after->client);
    } else {
        // A nullopt result means nothing may be written: cancelling a first run, or an unknown
        // command, leaves no file.
        EXPECT_FALSE(QFile::exists(ProfilePath()));
    }
    if (c.expectedDialogs.value(0) == QStringLiteral("23004") && !c.before) {
        EXPECT_EQ(choiceState, QStringList({"system", "clear"}));  // a first run shows the defaults
    }
    // A hand-edited Client 2 is no radio choice, so the setting dialog must start on the system
    // client.
    if (c.before && c.before->client == 2 && c.expectedDialogs.value(0) == QStringLiteral("23004")) {
        EXPECT_EQ(choiceState.value(0), QStringLiteral("system"));
    }
}

// Makes googletest print the case name instead of the struct's bytes in failure messages.
void PrintTo(const ExecuteCase& c, std::ostream* out)
{
    *out << c.what;
}

// Changes both the radio and the tick but presses Cancel, so a case using it checks that nothing
// changed is stored.
constexpr Choice kCancel{"23041", true, false};
// Built-in without a tick: the table expects dialog 23003 to open and Profile{0, 1} to be stored,
// so the next run asks again.
constexpr Choice kBuiltInOnce{"23041", false, true};
constexpr Choice kSystemAsDefault{"23040", true, true};

// For example, default_system_fails starts with Profile{1, 0} and an opener that returns false.
// mailto: is tried, the failure text is shown, dialog 23003 opens, and the profile is left as it
// was.
const ExecuteCase kExecuteCases[] = {
    {"first_run_cancel", std::nullopt, "EmailOneName", true, kCancel, {"23004"}, {}, {}, std::nullopt},
    {"first_run_built_in_once", std::nullopt, "EmailOneName", true, kBuiltInOnce, {"23004", "23003"}, {}, {},
     Profile{0, 1}},
    {"asks_again_without_default", Profile{0, 1}, "EmailOneName", true, kCancel, {"23004"}, {}, {}, Profile{0, 1}},
    {"default_built_in", Profile{1, 1}, "EmailOneName", true, kCancel, {"23003"}, {}, {}, Profile{1, 1}},
    {"default_system_fails", Profile{1, 0}, "EmailOneName", false, kCancel, {"23003"}, {"mailto:"},
     {"T:EmailClientFailure"}, Profile{1, 0}},
    {"default_system_opens", Profile{1, 0}, "EmailOneName", true, kCancel, {}, {"mailto:"}, {}, Profile{1, 0}},
    {"hand_edited_client_2", Profile{1, 2}, "EmailOneName", true, kCancel, {"23003"}, {}, {}, Profile{1, 2}},
    {"setting_for_client_2", Profile{1, 2}, "EmailSetting", true, kSystemAsDefault, {"23004"}, {}, {},
     Profile{1, 0}},
    {"other_name", std::nullopt, "Other", true, kCancel, {}, {}, {}, std::nullopt},
};

// The choice dialog is wide enough for its caption in every shipped language (and a long one), so the window
// manager's bold caption beside its buttons is not cut.
TEST(EmailChoiceDialog, CaptionFitsTheDialogWidth)
{
    testsupport::ScratchHome home;
    for (const char* caption : {"Choose the e-mail program", "Choisir le programme de messagerie",
                                "Escolher o programa de correio", "A much longer caption than any language uses today"}) {
        // Only EmailSetDefault is mapped, and the dialog takes it as its window title, as the last
        // check confirms.
        LanguageMap table{{"EmailSetDefault", QString::fromUtf8(caption)}};
        email::CEmailSelectDlg dialog(table, email::EmailProfile(home.path()), nullptr);
        QFont bold = dialog.font();
        bold.setBold(true);
        // The width must hold the title's advance in the bold font plus 96; the name of the
        // failing caption is printed with the failure.
        EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 96) << caption;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(caption));
    }
}

// Each test is named by the case's what, so every what must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, EmailCommands, testing::ValuesIn(kExecuteCases),
                         [](const testing::TestParamInfo<ExecuteCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace emailtests
