#pragma once
// What a data file is, read from its size and its 44-byte header before any data source touches it: a
// memory-card user file, an archive, or a file that the program refuses.
#include <QString>

#include <cstdint>
#include <span>

inline constexpr qint64 kMinDataFileSize = 8192;

enum class DataFileKind
{
    Card,     // version word at or above the first card-layout version (compared unsigned)
    Archive,  // an older version word, with the archive's magic and header size, or one of the three a bit off
};

enum class DataFileStatus
{
    Ready,         // `kind` says which source opens it
    Refused,       // a folder, too short, or a header that names no layout ("FileError")
    NotReadable,   // it is not there or cannot be opened for reading; `systemError` says why, naming the file
};

struct DataFileCheck
{
    DataFileStatus status = DataFileStatus::Refused;
    DataFileKind kind = DataFileKind::Card;
    QString systemError;
};

// The kind of file a header names, read from its bytes as little-endian words; Refused when it names none.
DataFileCheck KindOfHeader(std::span<const uint8_t> header);

// Checks the file's size, opens it for reading and reads its header.
DataFileCheck CheckDataFile(const QString& path);
