#pragma once
// What the card data source needs of the program around it. The program points these at its own state (the
// date windows, the language table, the loading window, the message box); tests point them at their own. A
// pointer left null is neither read nor set, a function left empty does nothing, and a missing date window
// counts as every date from 2000-01-01 on.
#include <cstdint>
#include <functional>
#include <string>

#include <QString>

#include "app/data/model/DateTime.h"
#include "app/data/cardsource/IProgress.h"
#include "app/data/cardfiles/UsrFileContext.h"

struct CardSourceContext
{
    // The selected date window: Open reads the days and sessions from `selectFrom` through `selectTo`, and
    // raises `selectFrom` to 2000-01-01 first when it is earlier.
    quillon::DateTime* selectFrom = nullptr;
    quillon::DateTime* selectTo = nullptr;
    // Set by Open from the opened user file: the first and last day of the data, which also become the shown
    // window; the period choice goes back to its first entry; whether the data come from a bilevel device
    // (left as it was when the device records do not say).
    quillon::DateTime* dataFirstDay = nullptr;
    quillon::DateTime* dataLastDay = nullptr;
    quillon::DateTime* showFrom = nullptr;
    quillon::DateTime* showTo = nullptr;
    int32_t* periodIndex = nullptr;
    uint8_t* isBilevel = nullptr;

    // The cursor readout of the detail charts: written by UpdateCursorReadout and shown in the charts'
    // captions; emptied when a file opens and when another day becomes the current one.
    QString* cursorPressureText = nullptr;
    QString* cursorLeakText = nullptr;
    QString* cursorSnoreText = nullptr;
    QString* cursorTimeText = nullptr;
    QString* cursorSpO2Text = nullptr;
    QString* cursorTidalVolumeText = nullptr;
    QString* cursorRespRateText = nullptr;
    QString* cursorPulseRateText = nullptr;

    // The text of a language key ("Man", "Women").
    std::function<QString(const std::string&)> languageText;
    // The loading window that Open drives.
    IProgress* progress = nullptr;
    // Shows the message of an error that ended an Open (such as a user file that does not exist).
    std::function<void(const QString&)> reportError;
    // What the user-file reader needs: its messages, the "show invalid" setting, the backup copy.
    VelkFile::UsrFileContext userFile;

    // The day list's drawing: the colour (0x00BBGGRR) of a pressure bar by whole pressure unit 0 to 25 (all
    // black when empty) and the layout of the
    // value columns that the daily view sets when it draws their heads, their total width and their number
    // (no value columns while either is null or the number is 0).
    std::function<uint32_t(int)> pressureColor;
    const int* dayListValuesWidth = nullptr;
    const int* dayListColumnCount = nullptr;
};
