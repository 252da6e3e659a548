#pragma once
// The archive index's records: one indexed folder, and one user file of a folder.
#include <QString>

#include <string>

// One indexed folder: its row, the name of its table and the folder's path exactly as it was indexed.
struct _PathInfo
{
    int item = 0;
    QString tableName;
    QString filePath;
};

// One user file. The patient texts are UTF-8 and the serial number 8-bit text, kept as the bytes read from the
// file; the index stores and returns them unchanged. `filePath` is the folder holding the file, ending with a
// separator, so that the full path is filePath + fileName.
struct _ArchiveInfo
{
    int item = 0;
    std::string patientName;
    char gender = 0;  // one character from the patient record ('M' a man), 0 for none
    std::string address;
    std::string deviceSN;
    QString deviceType;
    QString fileName;
    QString filePath;

    bool operator==(const _ArchiveInfo&) const = default;
};
