#pragma once
// Makes the data source for a kind of data file. Every source made here reaches the program state through
// the one source host of the program, which binds its date windows, bilevel flag, language table, colour
// scale, day-list layout, cursor readout, loading dialog and backup copy to the program's globals.
#include "app/shell/DataFileCheck.h"

#include <memory>

class CIDataIO;
class IRelaymint;

// A new, unopened source for the kind; null when the program has no source for it. An archive source reads
// the device's memory through the broker's serial object when it upgrades an older archive.
std::unique_ptr<CIDataIO> MakeDataSource(DataFileKind kind, IRelaymint* broker = nullptr);
