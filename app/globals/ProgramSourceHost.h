#pragma once
// The program's side of a data source: the source reads and sets the program-wide state (the date windows,
// the bilevel flag, the cursor readout, the language table, the settings row, the backup copy, the colour scale
// and the day list's columns), drives the loading window and shows its messages in message boxes.
#include "app/data/sourcehost/ISourceHost.h"

class ProgramSourceHost : public ISourceHost
{
public:
    quillon::DateTime SelectFrom() const override;
    quillon::DateTime SelectTo() const override;
    void OpenFinished(const OpenOutcome& outcome) override;
    bool IsBilevel() const override;
    QString LanguageText(const std::string& key) const override;
    IProgress& Progress() override;
    void Notify(const std::string& languageKey) override;
    bool DropDeletedDays() const override;
    BackupCopy CurrentBackupCopy() const override;
    QString CurrentModelFamily() const override;
    uint32_t PressureColor(int unit) const override;
    DayListColumns DayListLayout() const override;
    void CursorReadoutChanged(const CursorReadout& readout) override;

private:
    // The loading window, when the program has one.
    class LoadingProgress : public IProgress
    {
    public:
        void Show() override;
        void SetRange(int steps) override;
        void SetPos(int step) override;
        void Hide() override;
    };

    LoadingProgress m_progress;
};
