#pragma once
// The program settings: the single row of the `velksystem` table as the program holds it.
#include <QString>

struct SystemSettings
{
    QString language;          // file name of the chosen language file, no folder
    int isShowScroll = 0;      // nonzero: the daily view shows its own scroll bars
    int isShowInvalid = 0;     // nonzero: days marked deleted are dropped from the loaded day list
    int isOpenedFile = 0;      // nonzero once the program has opened a file
    QString dirpath;           // folder for copies of opened data files
    int isHideFileDialog = 0;  // nonzero while the program opens a file itself, without the file dialog
    QString tempFile;          // the file opened when the file dialog is hidden
    int ishPa = 0;             // nonzero: pressures shown in hPa
};
