#pragma once
// The card-layout user file of a second-family download, built in memory: a new file with the fixed layout, or
// the update of an existing file's bytes (running day, settings, usage, detail reservation and the new days
// appended to its day list), and the running day's detail records put into the detail reservation.
#include <cstdint>
#include <span>
#include <vector>

namespace tidewire {

class CCardImage;

enum class CardWrite
{
    Written,
    DeviceReadFailed,  // the running day, the settings or the usage ring could not be read
    NotACardFile,      // the bytes to update are not a card file of this layout
};

// With create, `file` becomes a new card file; otherwise it holds the existing file's bytes and is updated. The
// new days are those of the image's last scan. On failure `file` may hold anything.
CardWrite WriteCardFile(std::vector<uint8_t>& file, CCardImage& image, std::span<const uint8_t, 512> deviceSector,
                        bool create);

// Reads the running day's detail records (the running day read by WriteCardFile) and writes them into the
// file's detail reservation. False, with `file` unchanged, when they could not be read or the file has no
// detail reservation.
bool AppendCardDetail(std::vector<uint8_t>& file, CCardImage& image);

}  // namespace tidewire
