#pragma once
// What a data source needs of the program around it: the date window to load, the language texts, the loading
// window, the user's messages and settings, the day list's colours and layout; and where it hands back what an
// open came to and the cursor readout. The program implements it over its own state; tests implement it with a
// recorder.
#include <cstdint>
#include <string>

#include <QString>

#include "app/data/model/BackupCopy.h"
#include "app/data/model/DateTime.h"
#include "app/data/sourcehost/CursorReadout.h"
#include "app/data/sourcehost/IProgress.h"
#include "app/data/sourcehost/OpenOutcome.h"

// The value columns of the day list, as the daily view lays them out when it draws their heads.
struct DayListColumns
{
    int valuesWidth = 0;  // their total width
    int count = 0;        // their number; no value columns are drawn while it is 0
};

class ISourceHost
{
public:
    virtual ~ISourceHost() = default;

    // The selected date window: Open reads the days from the first through the last.
    virtual quillon::DateTime SelectFrom() const = 0;
    virtual quillon::DateTime SelectTo() const = 0;
    // What an Open came to: the program takes over the data windows on success and shows the message on failure.
    virtual void OpenFinished(const OpenOutcome& outcome) = 0;
    // Whether the open data come from a bilevel device, as the program last took it over.
    virtual bool IsBilevel() const = 0;

    // The text of a language key ("Man", "Women").
    virtual QString LanguageText(const std::string& key) const = 0;
    // The loading window that Open drives.
    virtual IProgress& Progress() = 0;
    // Shows the text of a language key in a message box, for example "FileError".
    virtual void Notify(const std::string& languageKey) = 0;

    // Whether records of days that the user deleted are left out of the day list (the "show invalid" setting).
    virtual bool DropDeletedDays() const = 0;
    // The backup copy that a file is copied to again after each write of its patient record or settings.
    virtual BackupCopy CurrentBackupCopy() const = 0;
    // The model family text of the program's current data source when that is a memory-card source, else empty.
    virtual QString CurrentModelFamily() const = 0;

    // The colour (0x00BBGGRR) of a pressure bar by whole pressure unit 0 to 25.
    virtual uint32_t PressureColor(int unit) const = 0;
    virtual DayListColumns DayListLayout() const = 0;

    // The cursor readout as the source last wrote it.
    virtual void CursorReadoutChanged(const CursorReadout& readout) = 0;
};
