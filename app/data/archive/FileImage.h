#pragma once
// The bytes of an archive file read whole. Copies share the bytes: the day model keeps them for as long as its
// day series view them.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/bytes/ByteFields.h"

namespace Archive {

class FileImage
{
public:
    FileImage() = default;
    // Room for `size` bytes, not filled: the caller fills all of them through Writable before sharing them.
    static FileImage ForOverwrite(size_t size);
    static FileImage Copy(std::span<const uint8_t> bytes);

    uint8_t* Writable() { return m_bytes.get(); }
    std::span<const uint8_t> Bytes() const { return {m_bytes.get(), m_size}; }
    platform::ByteReader Reader() const { return platform::ByteReader(m_bytes.get(), m_size); }
    size_t size() const { return m_size; }

private:
    std::shared_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};

}  // namespace Archive
