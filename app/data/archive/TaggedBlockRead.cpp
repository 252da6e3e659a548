/*
 * Reads part of a block straight from a device: it seeks to the offset, checks the one tag byte,
 * then seeks past `skip` bytes and reads into `out`.
 */
#include "app/data/archive/TaggedBlockRead.h"

#include <QIODevice>

#include <algorithm>

namespace Archive {

bool ReadTaggedBlock(QIODevice& file, uint32_t offset, uint8_t tag, std::size_t skip, std::span<uint8_t> out)
{
    // `out` is zeroed first, so every false return leaves it zero.
    std::fill(out.begin(), out.end(), uint8_t{0});
    // This is worked out in 64 bits. For example, offset 100, skip 2 and 8 bytes need a file of at
    // least 111 bytes.
    const qint64 end = static_cast<qint64>(offset) + 1 + static_cast<qint64>(skip + out.size());
    if (offset == 0 || end > file.size())
        return false;
    char found = 0;
    if (!file.seek(offset) || file.read(&found, 1) != 1 || static_cast<uint8_t>(found) != tag ||
        !file.seek(static_cast<qint64>(offset) + 1 + static_cast<qint64>(skip)))
        return false;
    const auto size = static_cast<qint64>(out.size());
    if (file.read(reinterpret_cast<char*>(out.data()), size) == size)
        return true;
    // A short read may have filled part of `out`, so it is cleared again.
    std::fill(out.begin(), out.end(), uint8_t{0});
    return false;
}

}  // namespace Archive
