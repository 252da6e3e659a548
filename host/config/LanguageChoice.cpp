#include "host/config/LanguageChoice.h"

#include "LanguageCommands.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct SystemLanguageFile
{
    uint16_t id;
    const char* file;
    unsigned languageCommand;  // the command of the same language, whose locale it shares
};

constexpr SystemLanguageFile kSystemLanguageFiles[] = {
    {1033, "english.la", 50502},  {1038, "hungarian.la", 50512}, {1040, "italian.la", 50510},
    {1042, "korean.la", 50507},   {1045, "polish.la", 50508},    {1055, "turkish.la", 50511},
    {1092, "ruassia.la", 50503},  {2052, "chinese.la", 50501},   {2060, "french.la", 50504},
    {2070, "Portugal.la", 50509}, {3079, "german.la", 50505},    {11274, "spanish.la", 50506},
};

// A name of a file directly inside the folder, and nothing else.
bool IsBareFileIn(const QString& name, const QString& folder)
{
    if (name.size() < 2 || name.contains(u'/') || name.contains(QChar(0)) || name == QLatin1String(".."))
        return false;
    return QFileInfo(QDir(folder).filePath(name)).isFile();
}

// The first file of the folder whose name is `name` in any case: the system language's table was written for
// file systems that compare names without case, and the shipped files write some names with a capital.
std::optional<QString> FileNamedAlike(const QString& name, const QString& folder)
{
    for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return file;
    return std::nullopt;
}

}  // namespace

std::optional<QString> LanguageFileOfSystemId(uint16_t systemLanguageId)
{
    for (const SystemLanguageFile& row : kSystemLanguageFiles)
        if (row.id == systemLanguageId)
            return QString::fromLatin1(row.file);
    return std::nullopt;
}

LanguageChoice ChooseLanguageFile(const QString& setting, uint16_t systemLanguageId, const QString& languageFolder)
{
    const QString english = QString::fromLatin1(kEnglishLanguageFile);
    if (setting.isEmpty()) {
        if (const std::optional<QString> systemFile = LanguageFileOfSystemId(systemLanguageId))
            if (const std::optional<QString> shipped = FileNamedAlike(*systemFile, languageFolder))
                return {*shipped, *shipped};
        return {english, english};
    }
    if (IsBareFileIn(setting, languageFolder))
        return {setting, setting};
    return {english, english};
}

std::optional<QString> LanguageFileOfCommand(unsigned commandId)
{
    if (const LanguageCommand* row = FindLanguageCommand(commandId))
        return QString::fromLatin1(row->file);
    return std::nullopt;
}

std::optional<int> LanguageCommandOfFile(const QString& fileName)
{
    if (const LanguageCommand* row = FindLanguageCommandOfFile(fileName.toStdString()))
        return static_cast<int>(row->command);
    return std::nullopt;
}

QString QtLocaleOfLanguageFile(const QString& fileName)
{
    for (const LanguageCommand& row : kLanguageCommands)
        if (fileName.compare(QLatin1String(row.file), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(row.locale);
    for (const SystemLanguageFile& row : kSystemLanguageFiles)
        if (fileName.compare(QLatin1String(row.file), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(FindLanguageCommand(row.languageCommand)->locale);
    return {};
}
