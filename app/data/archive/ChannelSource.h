#pragma once
// Where the days of one load read their channel blocks at first use: the file's bytes, how the load treats the
// series, and the item bytes the days may still take. The day model owns it at an address that does not change
// while its days exist; a day whose series are still unread keeps a pointer to it and the offset of its entry, so
// moving days inside the model's vector keeps them readable.
#include <cstddef>
#include <cstdint>

#include "platform/bytes/ByteFields.h"

namespace Archive {

struct ChannelSource
{
    platform::ByteReader file;
    // The series exactly as stored (no pressure limit, no device-block budget).
    bool unfiltered = false;
    uint32_t deviceBlockSize = 512;
    // Shrinks by the items every day reads: entries that point at the same blocks again cannot make the days
    // hold more item bytes than the file has.
    size_t bytesLeft = 0;
};

}  // namespace Archive
