/*
 * Builds, byte by byte, the card-layout file a second-family download should produce, so a test
 * can compare it with the real output. bytes() lays out a fixed 1057466-byte head: an eleven-word
 * header, the device sector, the running-day area, settings and usage blocks with a checksum, a
 * block directory, a detail area and the day-list head. It then calls appendDay once per day, and
 * each call grows the vector at its end. An optional field left empty keeps its block as zeros or
 * 0xFF fill. FamilyBImage supplies each day's index entry and list bytes.
 */
#pragma once
// The card-layout user file a second-family download should give, put together field by field from the
// layout's table of offsets and from the fixture's own values (never through the code under test).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/devicesim/FamilyBImage.h"

class ExpectedCardFile
{
public:
    // Copied after the 0xF3 tag at offset 44, so it fills bytes 45 to 556.
    std::array<uint8_t, 512> deviceSector{};
    // The device's running-day area (32-byte header, then the 7680-byte summary stream); none: no running day.
    std::optional<std::vector<uint8_t>> runningDayArea;
    std::optional<std::array<uint8_t, 64>> settings;
    std::optional<std::array<uint8_t, 16>> usage;
    std::vector<devicesim::FamilyBDay> days;  // in the order of the day list
    std::optional<std::vector<uint8_t>> detailRecords;  // 24 bytes each

    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> file(1057466, 0);
        // Header words 3, 4, 5, 6, 7 and 10 hold the offsets where the code below places its tags
        // (44, 44, 1057457, 557, 1070, 8853). Word 7 is 0 when there is no running day.
        const uint32_t header[11] = {0x83470153, 0x15000102, 0xFFFFFFFF, 44,         44,        1057457,
                                     557,        runningDayArea ? 1070u : 0u, 0x07D60101, 0xFFFFFFFF, 8853};
        for (size_t i = 0; i < 11; ++i)
            le32(file, 4 * i, header[i]);
        file[44] = 0xF3;
        std::copy(deviceSector.begin(), deviceSector.end(), file.begin() + 45);
        // The block at 557 gets only its tag, and the 512 bytes after it stay zero.
        file[557] = 0xF2;
        if (runningDayArea) {
            const std::vector<uint8_t>& area = *runningDayArea;
            file[1070] = 0xF4;
            file[1071] = 0xD1;
            // entry byte <- header byte
            const int from[16] = {-1, 2, 3, 5, -1, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18, 19};
            // Each entry of from names the area byte copied to 1072+i, and -1 leaves a zero. Bytes
            // 1072 and 1076 are overwritten just after, so from[0] and from[4] never show.
            for (size_t i = 0; i < 16; ++i)
                file[1072 + i] = from[i] < 0 ? 0 : area[static_cast<size_t>(from[i])];
            file[1072] = 0x7F;
            file[1076] = 0xFF;
            file[1088] = 0xD2;
            // The summary stream skips the area's 32-byte header and ends at 8768, just before the
            // 0xF7 block.
            std::copy_n(area.begin() + 32, 7680, file.begin() + 1089);
        }
        file[8769] = 0xF7;
        if (settings)
            std::copy(settings->begin(), settings->end(), file.begin() + 8771);
        // The checksum is the byte sum modulo 256 of offsets 8769 to 8834, tag included. With no
        // settings, only the 0xF7 tag is non-zero, so 8835 holds 0xF7.
        uint8_t sum = 0;
        for (size_t i = 8769; i < 8835; ++i)
            sum = static_cast<uint8_t>(sum + file[i]);
        file[8835] = sum;
        file[8836] = 0xF8;
        if (usage)
            std::copy(usage->begin(), usage->end(), file.begin() + 8837);
        const std::vector<uint8_t> directory = {0xF5, 0xF7, 0x41, 0x22, 0, 0, 0xF8, 0x84, 0x22, 0, 0,
                                                0xD3, 0xA6, 0x22, 0, 0, 0xFF};
        std::copy(directory.begin(), directory.end(), file.begin() + 8853);
        file[8870] = 0xD3;
        // The detail area runs from 8881 up to the day-list tag: 1048576 bytes of 0xFF. Records
        // overwrite its start; without them, bytes 8871 to 8880 stay zero.
        std::fill(file.begin() + 8881, file.begin() + 1057457, uint8_t{0xFF});
        if (detailRecords) {
            // This reads runningDayArea without a check, so detailRecords may only be set together
            // with a running-day area.
            const std::vector<uint8_t>& area = *runningDayArea;
            file[8871] = area[2];
            file[8872] = area[3];
            std::fill_n(file.begin() + 8873, 4, uint8_t{0xFF});
            // The stored value is a record count, not a byte count: 48 bytes of records give 2.
            le32(file, 8877, static_cast<uint32_t>(detailRecords->size() / 24));
            std::copy(detailRecords->begin(), detailRecords->end(), file.begin() + 8881);
        }
        file[1057457] = 0xF1;
        le32(file, 1057458, static_cast<uint32_t>(days.size()));
        // This is the head's own size, which is where appendDay places the first day.
        le32(file, 1057462, 1057466);
        for (const devicesim::FamilyBDay& day : days)
            appendDay(file, day);
        return file;
    }

private:
    // Writes value little-endian. The four bytes starting at `at` must already exist in file.
    static void le32(std::vector<uint8_t>& file, size_t at, uint32_t value)
    {
        for (size_t i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    // Appends one day at the file's end: a 99-byte index record, then five list blocks. Each block
    // is a tag, a 4-byte count, and count times the item size in bytes.
    static void appendDay(std::vector<uint8_t>& file, const devicesim::FamilyBDay& day)
    {
        const size_t at = file.size();
        const uint32_t counts[5] = {static_cast<uint32_t>(day.runs.size()), static_cast<uint32_t>(day.apneas.size()),
                                    static_cast<uint32_t>(day.hypopneas.size()),
                                    static_cast<uint32_t>(day.snore.size()), static_cast<uint32_t>(day.leak.size())};
        const uint8_t tags[5] = {0x81, 0x83, 0x84, 0x82, 0x86};
        const uint32_t sizes[5] = {2, 3, 3, 4, 4};
        const std::vector<uint8_t> lists = devicesim::FamilyBImage::listBytes(day);
        file.resize(at + 99);
        file[at] = 0xE1;
        // The end offset of the day, which is where the next day's index record begins. It adds 99
        // index bytes, 25 bytes for the five block heads, and the list bytes. For example, 3 runs
        // and 1 apnea give at+99+25+9 = at+133.
        le32(file, at + 1, static_cast<uint32_t>(at + 99 + 25 + lists.size()));
        const auto entry = devicesim::FamilyBImage::indexEntry(day);
        std::copy(entry.begin(), entry.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 5));
        size_t block = at + 99;
        size_t item = 0;
        // The entries at at+69 to at+93 hold each block's absolute offset. With 3 runs and 1 apnea
        // they are at+99, at+110, at+118, at+123 and at+128.
        for (size_t i = 0; i < 5; ++i) {
            file[at + 69 + 5 * i] = tags[i];
            le32(file, at + 70 + 5 * i, static_cast<uint32_t>(block));
            block += 5 + counts[i] * sizes[i];
        }
        file[at + 94] = 0xFF;
        le32(file, at + 95, 0xFFFFFFFF);
        // lists is consumed in the order runs, apneas, hypopneas, snore, leak, using the item
        // sizes above. listBytes must lay the items out the same way, or the blocks and the end
        // offset go wrong.
        for (size_t i = 0; i < 5; ++i) {
            file.push_back(tags[i]);
            file.resize(file.size() + 4);
            le32(file, file.size() - 4, counts[i]);
            const size_t bytes = counts[i] * sizes[i];
            file.insert(file.end(), lists.begin() + static_cast<std::ptrdiff_t>(item),
                        lists.begin() + static_cast<std::ptrdiff_t>(item + bytes));
            item += bytes;
        }
    }
};
