#pragma once
// A whole, sound archive of this version built from what a damaged or incomplete one still holds: every day
// entry that can be read exactly as stored (but for a night of a date no calendar holds), the patient and device
// blocks, the running-day block and the running day's detail records as far as they are there. The device memory
// copy is left out: the download that repairs the file writes the device's own, or fails and writes nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include <QDateTime>

#include "app/data/archive/FileImage.h"

namespace Archive {

class ArchiveDayModel;

// Nothing when the bytes are no archive of a version this program reads and hold no whole day entry (where the
// header names no archive, the nights of the whole day entries are what is salvaged). The stored days of
// `addedNights`, in date order, go in beside the file's own: each before the first of the file's days of a later
// date.
std::optional<std::vector<uint8_t>> SalvageArchive(const FileImage& bytes, const QDateTime& now,
                                                   const ArchiveDayModel* addedNights = nullptr);

}  // namespace Archive
