/*
 * Maps a language command to its word breaks: the command's row in the language table gives the
 * locale and the language file, whose word-break table is looked up in the program's Language
 * folder.
 */
#include "app/globals/LanguageHyphenation.h"

#include "LanguageCommands.h"
#include "platform/folders/Folders.h"
#include "platform/hyphen/WordBreakTable.h"

#include <QDir>

const platform::Hyphenation& LanguageHyphenation(int languageCommand)
{
    const LanguageCommand* row = FindLanguageCommand(static_cast<unsigned>(languageCommand));
    // A command with no row in the table gets the hyphenation for no language.
    if (!row)
        return platform::Hyphenation::OfLanguage({});
    const QString table = QDir(platform::programFolder())
                              .filePath(QStringLiteral("Language/") +
                                        platform::WordBreakTable::FileNameFor(QString::fromLatin1(row->file)));
    return platform::Hyphenation::OfLanguage(QString::fromLatin1(row->locale), table);
}

void ReadHyphenationAhead(int languageCommand)
{
    // Called for the lookup's side effect alone; the result is dropped.
    LanguageHyphenation(languageCommand);
}
