#pragma once
// Qt's own texts (standard buttons, the print dialog, page set-up, the print preview, the editing menus of its
// controls) in the program's language, from the catalogues of Qt's translations folder.
#include <QString>

namespace platform {

enum class QtTranslationOutcome {
    Loaded,       // Qt's texts come from the catalogue of the language (or of its closest kin installed)
    English,      // no language named: Qt's texts are its own English ones
    NotInstalled, // no catalogue of the language is installed: Qt's texts stay English
};

struct QtTranslation
{
    QtTranslationOutcome outcome = QtTranslationOutcome::English;
    QString catalogue;  // the file read, when one was
};

// Replaces the catalogue installed by the last call with the one for `localeName` ("de", "zh_CN", "pt_PT"):
// the catalogue of that name, else of its language alone, else of the same language in another territory
// (European Portuguese takes the Brazilian catalogue where only that one is installed). An empty name removes
// it. Asking again for the name in use changes nothing. Without an application object nothing is installed
// (NotInstalled).
QtTranslation UseQtTranslation(const QString& localeName);

}  // namespace platform
