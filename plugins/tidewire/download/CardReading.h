#pragma once
// A card file as the program's open reads it: whose device it names, the nights it shows and what it says it
// lacks or holds damaged. The download judges a card file by this reading alone, so that it never takes a file for
// another device's, or for whole, where the open shows this device's nights or tells damage.
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "PackedDate.h"
#include "app/data/model/MissingData.h"

namespace tidewire {

struct CardReading
{
    bool opened = false;                // the open read the file (no "FileError")
    std::optional<std::string> serial;  // the serial number in its device record, where it has one
    std::vector<PackedDate> nights;     // the dates of the nights it shows (not the running day), ascending
    MissingData missing;                // what the open tells: cut short or damaged
};

CardReading ReadCardFile(const QString& path);

}  // namespace tidewire
