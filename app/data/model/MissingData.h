#pragma once
// What a data file lacks that it names: the file was cut short, or blocks it points at cannot be read whole. The
// readers open such a file with what can still be read and say here what is missing; the program tells the user
// once, when the file is opened. A whole file lacks nothing.
struct MissingData
{
    // Stored days are missing: day entries or day records that lie past the file's end or cannot be read whole,
    // a day list that cannot be read, or a day's own blocks (curves, events) that reach past the end.
    bool days = false;
    // Detail records are missing: a night's detail block (or the detail file) reaches past the end, is cut inside
    // its records, or cannot be found because what names it is gone.
    bool detail = false;
    // Other blocks reach past the end: the block directory or the device memory copy of an archive, a record
    // the card set reads besides its days. Nothing shown is missing, yet the file is not whole.
    bool other = false;

    bool Any() const { return days || detail || other; }
    MissingData& operator|=(const MissingData& other)
    {
        days = days || other.days;
        detail = detail || other.detail;
        this->other = this->other || other.other;
        return *this;
    }
    bool operator==(const MissingData&) const = default;
};
