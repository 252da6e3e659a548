#pragma once
// Qt's own dialogs, buttons and print preview speak the language of the file the host has loaded.
#include <QString>

// Installs Qt's translation for the language of `languageFile` in place of the one before; a language Qt has
// no translation for leaves Qt's texts English, which is logged.
void FollowLanguageInQtTexts(const QString& languageFile);
