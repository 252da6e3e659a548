#pragma once
// Finding the blocks of an archive whose pointers fail: a day list, directory or block that lies past the end of a
// file cut short, or a pointer that names a block where the file holds something else. The writers append every
// block right after the one before it, from the end of the header on, so the blocks can be walked one after another
// by the sizes their own heads give. Where a pointer names a block of another tag than the file shows (the block's
// own tag byte may be what is damaged), the walk goes on over that block as the pointer names it, without taking
// it: a night entry so named is sized as the whole entry it is even where its damaged tag is that of a block with
// a size of its own. At a byte that starts no block of the layout, or a block whose size its head does not give or
// that does not fit, the walk goes on at the next whole day entry of the file, whatever became of the channel
// blocks before it; where there is none it stops.
//
// A night is there when its own day entry is whole, however its channel blocks are damaged: the file is also
// searched for every whole day entry wherever it lies (DayEntrySearch.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/data/archive/DayEntrySearch.h"
#include "platform/bytes/ByteFields.h"

namespace Archive {

struct WalkedBlocks
{
    std::vector<uint32_t> dayEntries;    // whole day entries (end mark inside the file), in file order
    std::vector<uint32_t> detailBlocks;  // detail blocks whose head lies inside the file, in file order
    std::vector<uint32_t> patientBlocks;     // whole patient blocks
    std::vector<uint32_t> deviceBlocks;      // whole device blocks
    std::vector<uint32_t> runningDayBlocks;  // whole running-day blocks with all three of their tags
    uint64_t stoppedAt = 0;  // where the walk ended: the file's size, or a byte it could not get past with no
                             // whole night entry after it
};

// The size of one item of a day's channel block with this tag; 0 for a tag that names no channel.
size_t ChannelItemBytes(uint8_t tag);

// The walk of one file's blocks, made at its first use and kept.
class BlockWalk
{
public:
    explicit BlockWalk(const platform::ByteReader& file) : m_file(file) {}

    // A pointer names a block with this tag at `offset`, inside the file, where the file shows another byte.
    void NameDamagedBlock(uint32_t offset, uint8_t tag);
    const WalkedBlocks& Blocks();
    // The first whole day entry after `offset` in file order; 0 when there is none.
    uint32_t EntryAfter(uint32_t offset);
    // Every whole day entry of the file (`FindWholeDayEntries`), searched at the first need and kept.
    const std::vector<uint32_t>& WholeEntries();

private:
    void WalkOn();

    platform::ByteReader m_file;
    std::vector<std::pair<uint32_t, uint8_t>> m_named;  // offset, the tag a pointer names there
    WalkedBlocks m_blocks;
    bool m_walked = false;
    std::optional<std::vector<uint32_t>> m_wholeEntries;
};

}  // namespace Archive
