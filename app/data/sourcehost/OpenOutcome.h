#pragma once
// What opening a data file came to. On success it carries what the program takes over from the file: the
// selected window's start as the source used it, the first and last day of the data, and whether the data come
// from a bilevel device (nothing when the file does not say). On failure it says why, with the message to show
// when the user has not been told already.
#include <optional>

#include <QString>

#include "app/data/model/DateTime.h"

enum class OpenStatus
{
    Opened,
    FileNotFound,  // the file named does not exist
    Unreadable,    // the file or one of the records it needs cannot be read
};

struct OpenOutcome
{
    OpenStatus status = OpenStatus::Unreadable;
    QString message;  // empty when there is nothing more to show

    quillon::DateTime selectFrom;
    quillon::DateTime dataFirstDay;
    quillon::DateTime dataLastDay;
    std::optional<bool> bilevel;

    bool opened() const { return status == OpenStatus::Opened; }
};
