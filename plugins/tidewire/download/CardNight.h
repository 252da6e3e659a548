#pragma once
// A night of a card file or of a second-family device, told by its record: the 64-byte index entry the device
// keeps for it and the card file copies into the night's entry. Two nights of one date are two nights when their
// records differ (a night whose date was damaged onto another's is not that other night).
#include <array>
#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include <QString>

#include "PackedDate.h"

namespace tidewire {

struct CardNight
{
    // The record after its first word, the form word, which the file's layout fixes and a repair writes anew.
    std::array<uint8_t, 62> record{};

    PackedDate Date() const { return static_cast<PackedDate>(record[0] | record[1] << 8); }
    auto operator<=>(const CardNight&) const = default;
};

CardNight CardNightOf(std::span<const uint8_t, 64> indexEntry);

// Every night the open finds in the bytes of a card file, in its order; also where the open refuses the file or
// shows none of its nights, as a repair would keep them.
std::vector<CardNight> CardNightsIn(std::span<const uint8_t> file);

// Every whole night entry in the bytes of a card file: the nights the open finds, and those it leaves out because it
// cannot place them (a date no calendar holds, or one after the running day).
std::vector<CardNight> WholeCardNightsIn(std::span<const uint8_t> file);

// The nights of `held` that no night of `written` is, whatever became of a date: its record, its date aside, is
// none of theirs. In the order of `held`.
std::vector<CardNight> CardNightsMissing(std::span<const CardNight> held, std::span<const CardNight> written);

// Whether every night whose entry the card file `damaged` held but cannot be read whole (VelkData::FindUnreadNights)
// is among `written`, each told by its sequence value: those between the values of the whole nights around its
// stretch, or, beside one whole night only, the values next to it, as many as the stretch holds nights. False where
// no whole night lies beside a stretch.
bool UnreadNightsAmong(std::span<const uint8_t> damaged, std::span<const CardNight> written);

// The nights of the card file at path; none where it cannot be read.
std::vector<CardNight> CardNightsHeld(const QString& path);

}  // namespace tidewire
