#pragma once
// Finding the day entries of an archive by their own bytes, wherever they lie. A night is there when its own
// entry is whole: its tag, its summary with a real date, and a pointer list of the shape the writers give it
// (pointers of channel tags, then the end mark), whatever became of its link, of its pointers' values or of the
// channel blocks they name; a link or a pointer that names nothing loses the chain or that channel, not the night.
//
// Channel data, the memory copy and the running day's stream can hold bytes of that shape too. An entry whose
// link and pointers also lie as the writers put them is believed first, the more so the more of its pointers name
// blocks that carry their tags; of two that overlap, only the better placed one is an entry. One whose link or
// pointers name nothing is believed only where an entry believed follows it and its date falls between the dates of
// the entries believed around it, as the writers append the nights in date order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bytes/ByteFields.h"

namespace Archive {

// Whether a whole day entry starts at `at` (above), all of it inside the file; its size when it does.
std::optional<uint64_t> WholeDayEntrySize(const platform::ByteReader& file, size_t at);

// Every day entry of the file told by its own bytes (above), in file order.
std::vector<uint32_t> FindWholeDayEntries(const platform::ByteReader& file);

}  // namespace Archive
