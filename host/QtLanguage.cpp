/*
 * Maps the loaded language file to a Qt locale and installs Qt's translation for it, logging only
 * when none is installed.
 */
#include "host/QtLanguage.h"

#include "host/config/LanguageChoice.h"
#include "platform/dialogs/QtTranslation.h"

#include <QtDebug>

void FollowLanguageInQtTexts(const QString& languageFile)
{
    const QString locale = QtLocaleOfLanguageFile(languageFile);
    const platform::QtTranslation translation = platform::UseQtTranslation(locale);
    if (translation.outcome == platform::QtTranslationOutcome::NotInstalled)
        qWarning().noquote() << "Qt's dialogs stay in English: no Qt translation installed for" << languageFile
                             << QStringLiteral("(%1)").arg(locale);
}
