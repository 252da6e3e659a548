#pragma once
// A data source's host for tests: the program state a source reads and sets held as plain fields, its loading
// progress, messages and outcomes recorded, and language texts made up from their keys ("text of Man").
#include <functional>
#include <string>
#include <vector>

#include "app/data/sourcehost/ISourceHost.h"
#include "tests/support/RecordingNotifier.h"

struct RecordingProgress : IProgress
{
    void Show() override { calls.push_back("show"); }
    void SetRange(int steps) override { calls.push_back("range " + std::to_string(steps)); }
    void SetPos(int step) override { calls.push_back("pos " + std::to_string(step)); }
    void Hide() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

class RecordingSourceHost : public ISourceHost
{
public:
    quillon::DateTime SelectFrom() const override { return selectFrom; }
    quillon::DateTime SelectTo() const override { return selectTo; }

    // Takes the outcome over as the program does: the data windows and the device kind on success, the message
    // on failure.
    void OpenFinished(const OpenOutcome& outcome) override
    {
        outcomes.push_back(outcome);
        if (!outcome.opened() && !outcome.message.isEmpty())
            errors.push_back(outcome.message);
        TakeOverOpenedFile(outcome,
                           {selectFrom, dataFirstDay, dataLastDay, showFrom, showTo, periodIndex, bilevel, missing});
    }
    bool IsBilevel() const override { return bilevel != 0; }

    QString LanguageText(const std::string& key) const override
    {
        return QString::fromStdString("text of " + key);
    }
    IProgress& Progress() override { return progress; }
    void Notify(const std::string& languageKey) override { notifier.Notify(languageKey); }

    bool DropDeletedDays() const override { return dropDeletedDays; }
    BackupCopy CurrentBackupCopy() const override { return backup; }
    QString CurrentModelFamily() const override { return currentModelFamily; }

    uint32_t PressureColor(int unit) const override { return pressureColor ? pressureColor(unit) : 0; }
    DayListColumns DayListLayout() const override { return dayListColumns; }

    void CursorReadoutChanged(const CursorReadout& changed) override { readout = changed; }

    quillon::DateTime selectFrom{1970, 1, 1};
    quillon::DateTime selectTo{2127, 12, 31};
    quillon::DateTime dataFirstDay;
    quillon::DateTime dataLastDay;
    quillon::DateTime showFrom;
    quillon::DateTime showTo;
    int32_t periodIndex = 3;
    uint8_t bilevel = 0;
    MissingData missing;
    std::vector<OpenOutcome> outcomes;
    std::vector<QString> errors;
    RecordingProgress progress;
    RecordingNotifier notifier;
    bool dropDeletedDays = false;
    BackupCopy backup;
    QString currentModelFamily;
    std::function<uint32_t(int)> pressureColor;
    DayListColumns dayListColumns;
    CursorReadout readout;
};
