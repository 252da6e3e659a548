#pragma once
// The net under every write of a user file by a download: the nights the file held, as its open reads it, and
// the device's nights after the file's last night, that the file about to be written would lack.
#include <cstdint>
#include <span>
#include <vector>

#include "PackedDate.h"
#include "download/CardNight.h"

namespace tidewire {

// The dates of `held` and `deviceAfter` that `written` lacks, ascending, each once.
std::vector<PackedDate> NightsLeftOut(std::span<const PackedDate> held, std::span<const PackedDate> deviceAfter,
                                      std::span<const PackedDate> written);

// The nights the card file about to be written (its bytes) lacks: every night of `held` (those of the file it
// replaces) and every night of `device` dated after the last of them, each by its record, so that of two records
// of one date neither may be left out. In the order of their records, each once.
std::vector<CardNight> CardNightsLeftOut(std::span<const CardNight> held, std::span<const CardNight> device,
                                         std::span<const uint8_t> written);

}  // namespace tidewire
