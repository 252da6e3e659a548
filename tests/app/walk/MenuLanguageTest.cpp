// The language of the menus in the running program: the first start follows the system's language, and every
// language chosen under Options, Language names each menu of the bar apart.
#include "tests/app/walk/RunningProgram.h"
#include "tests/support/ThisTestAgain.h"

#include "app/globals/Globals.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// Set in the process that starts the program in the case's system language.
constexpr const char* kStartedInLanguageVariable = "QUILLON_TEST_STARTED_IN_LANGUAGE";

struct SystemLanguage
{
    const char* lang;         // LANG of the program's environment
    const char* printMenu;    // the caption of the menu bar's first popup in that language
    unsigned languageCommand; // the entry checked under Options, Language
};

void PrintTo(const SystemLanguage& language, std::ostream* out)
{
    *out << language.lang;
}

class MenuLanguage : public RunningProgram
{
protected:
    void SetUp() override {}

    QStringList MenuBarCaptions() const
    {
        QStringList captions;
        if (auto* bar = qobject_cast<QMenuBar*>(m_frame->menuWidget()))
            for (const QAction* popup : bar->actions())
                captions << popup->text();
        return captions;
    }
};

class FirstStart : public MenuLanguage, public testing::WithParamInterface<SystemLanguage>
{
};

// The system's language decides where no language was chosen yet, whatever the case of the shipped file's name.
TEST_P(FirstStart, SpeaksTheSystemsLanguage)
{
    if (!qEnvironmentVariableIsSet(kStartedInLanguageVariable)) {
        // The system's language is read when the program starts: it starts in a fresh process.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"})
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(GetParam().lang));
        environment.insert(QString::fromLatin1(kStartedInLanguageVariable), QStringLiteral("1"));
        const std::string run = RunThisTestAgain(environment);
        EXPECT_TRUE(run.empty()) << "the program started with LANG=" << GetParam().lang << " " << run
                                 << " (its output is above)";
        return;
    }
    RunningProgram::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList captions = MenuBarCaptions();
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.front().toStdString(), GetParam().printMenu);
    QAction* languages = MenuEntry(QStringLiteral("Language"));
    ASSERT_TRUE(languages && languages->menu());
    emit languages->menu()->aboutToShow();  // opening the popup checks the language in use
    QAction* checked = nullptr;
    for (QAction* entry : languages->menu()->actions())
        if (entry->isChecked())
            checked = entry;
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->data().toUInt(), GetParam().languageCommand);
}

INSTANTIATE_TEST_SUITE_P(
    Lang, FirstStart,
    testing::Values(SystemLanguage{"pl_PL.UTF-8", "Drukowanie", 50508},
                    SystemLanguage{"ko_KR.UTF-8", "\xEC\x9D\xB8\xEC\x87\x84", 50507},
                    SystemLanguage{"hu_HU.UTF-8", "Nyomtat\xC3\xA1s", 50512},
                    SystemLanguage{"fr_BE.UTF-8", "Imprimer", 50504},
                    SystemLanguage{"de_DE.UTF-8", "Print", 50502}),
    [](const testing::TestParamInfo<SystemLanguage>& info) { return std::string(info.param.lang).substr(0, 5); });

// Each language of Options, Language in turn: the menus of the bar have captions, each its own.
TEST_F(MenuLanguage, EveryLanguageNamesEachMenuOfTheBarApart)
{
    RunningProgram::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    QAction* languages = MenuEntry(QStringLiteral("Language"));
    ASSERT_TRUE(languages && languages->menu());
    const QList<QAction*> entries = languages->menu()->actions();
    ASSERT_EQ(entries.size(), 12);
    for (QAction* entry : entries) {
        const std::string language = entry->objectName().toStdString();
        emit languages->menu()->aboutToShow();
        entry->trigger();
        Settle();
        ASSERT_EQ(gLanguageId, static_cast<int>(entry->data().toUInt())) << language;
        const QStringList captions = MenuBarCaptions();
        std::set<QString> apart;
        for (const QString& caption : captions) {
            EXPECT_FALSE(caption.isEmpty()) << language;
            apart.insert(caption);
        }
        EXPECT_EQ(apart.size(), static_cast<size_t>(captions.size()))
            << language << ": " << captions.join(QStringLiteral(" | ")).toStdString();
    }
}

}  // namespace
