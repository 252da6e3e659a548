/*
 * Loads the host's language table: the program folder from the pair's system object locates the
 * Language folder, the stored setting and the system language id choose a file there, and its
 * entries merge into the table. SetUnknownUnit copies texts already in the table, so it runs after
 * loading.
 */
#include "host/config/LanguageLoader.h"

#include "DBClass.h"
#include "Hearthkit.h"
#include "LangObject.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageFile.h"

#include <QDir>

SystemSettings GetSystemSettings(LangObject* pair)
{
    SystemSettings settings;
    if (pair && pair->db)
        pair->db->GetSystemSettings(&settings);
    return settings;
}

XmlReadOutcome LoadLanguageMap(LangObject* pair, LanguageMap* table, QString* chosenName, uint16_t systemLanguageId)
{
    KeepXmlWhiteSpace();
    const QString programFolder = pair && pair->system ? pair->system->GetAppFolder() : QString();
    // No folder means Missing, with the table and *chosenName untouched.
    if (programFolder.isEmpty())
        return XmlReadOutcome::Missing;
    const QString languageFolder = QDir(programFolder).filePath(QString::fromLatin1(kLanguageFolderName));
    const LanguageChoice choice = ChooseLanguageFile(GetSystemSettings(pair).language, systemLanguageId, languageFolder);
    if (chosenName)
        *chosenName = choice.chosenName;
    return ReadLanguageFile(QDir(languageFolder).filePath(choice.fileName), table);
}

void SetUnknownUnit(LanguageMap* table, const SystemSettings& settings)
{
    (*table)["UnKnowUnit"] = settings.ishPa != 0 ? (*table)["hPa"] : (*table)["cmH20"];
}
