#pragma once
// What opening a data file came to. On success it carries what the program takes over from the file: the
// selected window's start as the source used it, the first and last day of the data, and whether the data come
// from a bilevel device (nothing when the file does not say), and a notice for the user when the open changed the
// file. On failure it says why, with the message to show when the user has not been told already.
#include <cstdint>
#include <optional>

#include <QString>

#include "app/data/model/DateTime.h"
#include "app/data/model/MissingData.h"

enum class OpenStatus
{
    Opened,
    FileNotFound,  // the file named does not exist
    Unreadable,    // the file or one of the records it needs cannot be read
};

struct OpenOutcome
{
    OpenStatus status = OpenStatus::Unreadable;
    QString message;  // empty when there is nothing more to show; shown as a notice when the file opened
    QString caption;  // of the message box; empty for the program's name

    quillon::DateTime selectFrom;
    quillon::DateTime dataFirstDay;
    quillon::DateTime dataLastDay;
    std::optional<bool> bilevel;
    // What an opened file lacks (it was cut short or blocks cannot be read whole); what it still holds is open.
    MissingData missing;

    bool opened() const { return status == OpenStatus::Opened; }
};

// Where the program keeps what it takes over from an opened file.
struct OpenedFileState
{
    quillon::DateTime& selectFrom;
    quillon::DateTime& dataFirstDay;
    quillon::DateTime& dataLastDay;
    quillon::DateTime& showFrom;
    quillon::DateTime& showTo;
    int32_t& periodIndex;
    uint8_t& bilevel;
    MissingData& missing;
};

// Takes over an opened file's outcome: the selected window's start, the data window (which also becomes the
// shown one), the period choice back to its first entry, and the bilevel flag when the file says (it is left as
// it was otherwise), and what the file lacks. Nothing changes for an outcome that is not an opened file.
inline void TakeOverOpenedFile(const OpenOutcome& outcome, const OpenedFileState& state)
{
    if (!outcome.opened())
        return;
    state.selectFrom = outcome.selectFrom;
    state.dataFirstDay = state.showFrom = outcome.dataFirstDay;
    state.dataLastDay = state.showTo = outcome.dataLastDay;
    state.periodIndex = 0;
    if (outcome.bilevel)
        state.bilevel = *outcome.bilevel ? 1 : 0;
    state.missing = outcome.missing;
}
