#pragma once
// Finding the blocks of an archive whose day list or directory lies past the end of a file cut short. The writers
// append every block right after the one before it, from the end of the header on, so the blocks can be walked
// one after another by the sizes their own heads give. The walk stops at the end of the file, at a byte that
// starts no block of the layout, and at a block whose size its head does not give; it never guesses past them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bytes/ByteFields.h"

namespace Archive {

struct WalkedBlocks
{
    std::vector<uint32_t> dayEntries;    // whole day entries (end mark inside the file), in file order
    std::vector<uint32_t> detailBlocks;  // detail blocks whose head lies inside the file, in file order
};

// The size of one item of a day's channel block with this tag; 0 for a tag that names no channel.
size_t ChannelItemBytes(uint8_t tag);

WalkedBlocks WalkBlocks(const platform::ByteReader& file);

// The first entry of the chain that the walked entries form: the one that no other walked entry links to. Nothing
// when there is no such entry or more than one.
std::optional<uint32_t> ChainHead(const platform::ByteReader& file, const std::vector<uint32_t>& entries);

}  // namespace Archive
