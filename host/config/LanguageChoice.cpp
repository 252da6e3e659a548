#include "host/config/LanguageChoice.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct SystemLanguageFile
{
    uint16_t id;
    const char* file;
};

constexpr SystemLanguageFile kSystemLanguageFiles[] = {
    {1033, "english.la"},  {1038, "hungarian.la"}, {1040, "italian.la"},  {1042, "korean.la"},
    {1045, "polish.la"},   {1055, "turkish.la"},   {1092, "ruassia.la"},  {2052, "chinese.la"},
    {2060, "french.la"},   {2070, "Portugal.la"},  {3079, "german.la"},   {11274, "spanish.la"},
};

struct LanguageCommandFile
{
    int command;
    const char* file;
};

// In the order start-up compares the chosen file with them.
constexpr LanguageCommandFile kLanguageCommandFiles[] = {
    {50501, "chinese.la"}, {50502, "english.la"},  {50503, "ruassia.la"}, {50506, "Spanish.la"},
    {50508, "Polish.la"},  {50509, "Portugal.la"}, {50507, "Korean.la"},  {50504, "french.la"},
    {50505, "Deutsch.la"}, {50510, "italian.la"},  {50511, "turkish.la"}, {50512, "hungarian.la"},
};

struct LanguageFileLocale
{
    const char* file;
    const char* qtLocale;
};

// The language commands' files, and the system language's name of the German file.
constexpr LanguageFileLocale kLanguageFileLocales[] = {
    {"chinese.la", "zh_CN"}, {"english.la", "en"},  {"ruassia.la", "ru"},  {"Spanish.la", "es"},
    {"Polish.la", "pl"},     {"Portugal.la", "pt_PT"}, {"Korean.la", "ko"}, {"french.la", "fr"},
    {"Deutsch.la", "de"},    {"german.la", "de"},   {"italian.la", "it"},  {"turkish.la", "tr"},
    {"hungarian.la", "hu"},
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
    for (const LanguageCommandFile& row : kLanguageCommandFiles)
        if (static_cast<unsigned>(row.command) == commandId)
            return QString::fromLatin1(row.file);
    return std::nullopt;
}

std::optional<int> LanguageCommandOfFile(const QString& fileName)
{
    for (const LanguageCommandFile& row : kLanguageCommandFiles)
        if (fileName == QLatin1String(row.file))
            return row.command;
    return std::nullopt;
}

QString QtLocaleOfLanguageFile(const QString& fileName)
{
    for (const LanguageFileLocale& row : kLanguageFileLocales)
        if (fileName.compare(QLatin1String(row.file), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(row.qtLocale);
    return {};
}
