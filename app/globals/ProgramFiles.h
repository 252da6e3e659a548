#pragma once
// Files that the program reads from its own folder (pictures, configuration, language files).
#include <QString>

// The program's folder + "/Image/" + `relative` ("main/logo.bmp", "check.bmp").
QString ProgramImagePath(const QString& relative);
