#pragma once
// A day's date as the report pages and the detail view's header show it: "2012-03-05", with the weekday's
// language text after two blanks when asked for; empty when the record's date is not a date.
#include <QString>

#include "app/data/cardsource/OpenCardSet.h"

class ISourceHost;

QString FormatDayDate(OpenCardSet::DayRecord day, bool withWeekday, const ISourceHost& host);
