#pragma once
// The cursor readout of the detail charts: the time under the mouse and the current day's values there. A data
// source writes it when the mouse moves over a chart, empties it when a file opens and when another day becomes
// the current one, and shows it in the charts' captions; the program keeps a copy for its views.
#include <QString>

struct CursorReadout
{
    QString pressure;
    QString leak;
    QString snore;
    QString time;
    QString spo2;
    QString tidalVolume;
    QString respRate;
    QString pulseRate;

    bool operator==(const CursorReadout&) const = default;
};
