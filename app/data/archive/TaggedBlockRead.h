#pragma once
// Reading part of one block of a user file without loading the file: the byte at the block's offset must
// carry the block's tag, and the bytes asked for must lie wholly inside the file.
#include <cstddef>
#include <cstdint>
#include <span>

class QIODevice;

namespace Archive {

// Fills `out` with the bytes that start `skip` bytes after the tag at `offset`; false (and `out` zero) when the
// offset is 0, the tag is not there or the file ends first.
bool ReadTaggedBlock(QIODevice& file, uint32_t offset, uint8_t tag, std::size_t skip, std::span<uint8_t> out);

}  // namespace Archive
