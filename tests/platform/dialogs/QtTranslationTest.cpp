// Qt's own texts in the language asked for, from the catalogues of Qt's translations folder (Debian's
// qt6-translations-l10n): the catalogue of the locale, of its language, or of the language in another territory;
// each call replaces the catalogue of the call before.
#include "platform/dialogs/QtTranslation.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using platform::QtTranslationOutcome;

QString CancelButtonText()
{
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text();
}

TEST(QtTranslation, QtsTextsFollowTheLanguageAskedForAndTheLastCallReplacesTheOneBefore)
{
    struct Case
    {
        const char* locale;
        QtTranslationOutcome outcome;
        const char* catalogue;  // the file read
        const char* print;      // the print dialog's title
        const char* cancel;     // a standard button
    };
    const Case cases[] = {
        {"de", QtTranslationOutcome::Loaded, "qtbase_de.qm", "Drucken", "Abbrechen"},
        {"fr", QtTranslationOutcome::Loaded, "qtbase_fr.qm", "Imprimer", "Annuler"},
        // A locale whose territory has no catalogue of its own takes its language's.
        {"ru_RU", QtTranslationOutcome::Loaded, "qtbase_ru.qm", "\u041f\u0435\u0447\u0430\u0442\u044c",
         "\u041e\u0442\u043c\u0435\u043d\u0430"},
        // A language with no catalogue of its own takes the same language's of another territory.
        {"pt_PT", QtTranslationOutcome::Loaded, "qtbase_pt_BR.qm", "Imprimir", "Cancelar"},
        {"zh_CN", QtTranslationOutcome::Loaded, "qtbase_zh_CN.qm", "\u6253\u5370", "\u53d6\u6d88"},
        {"xx", QtTranslationOutcome::NotInstalled, "", "Print", "Cancel"},
        {"ko", QtTranslationOutcome::Loaded, "qtbase_ko.qm", "\uc778\uc1c4", "\ucde8\uc18c"},
        {"", QtTranslationOutcome::English, "", "Print", "Cancel"},
        {"de", QtTranslationOutcome::Loaded, "qtbase_de.qm", "Drucken", "Abbrechen"},
        {"de", QtTranslationOutcome::Loaded, "qtbase_de.qm", "Drucken", "Abbrechen"},
        {"en", QtTranslationOutcome::Loaded, "qtbase_en.qm", "Print", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const platform::QtTranslation translation = platform::UseQtTranslation(QString::fromLatin1(c.locale));
        EXPECT_EQ(translation.outcome, c.outcome);
        EXPECT_EQ(QFileInfo(translation.catalogue).fileName(), QString::fromLatin1(c.catalogue));
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QString::fromUtf8(c.print));
        EXPECT_EQ(CancelButtonText(), QString::fromUtf8(c.cancel));
    }
    platform::UseQtTranslation(QString());
}

}  // namespace
