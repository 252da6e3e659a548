#pragma once
// The net under every write of a user file by a download: the nights the file held, as its open reads it, and
// the device's nights after the file's last night, that the file about to be written would lack.
#include <span>
#include <vector>

#include "PackedDate.h"

namespace tidewire {

// The dates of `held` and `deviceAfter` that `written` lacks, ascending, each once.
std::vector<PackedDate> NightsLeftOut(std::span<const PackedDate> held, std::span<const PackedDate> deviceAfter,
                                      std::span<const PackedDate> written);

}  // namespace tidewire
