/*
 * Builds file images in shared storage: ForOverwrite makes unfilled room of a given size, and Copy
 * fills such room from a span.
 */
#include "app/data/archive/FileImage.h"

#include <algorithm>

namespace Archive {

FileImage FileImage::ForOverwrite(size_t size)
{
    FileImage image;
    image.m_bytes = std::make_shared_for_overwrite<uint8_t[]>(size);
    image.m_size = size;
    return image;
}

FileImage FileImage::Copy(std::span<const uint8_t> bytes)
{
    FileImage image = ForOverwrite(bytes.size());
    std::copy(bytes.begin(), bytes.end(), image.Writable());
    return image;
}

}  // namespace Archive
