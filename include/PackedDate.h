#pragma once
#include <cstdint>

// A day as the card files store it: bits 15-9 year - 2000, bits 8-5 month, bits 4-0 day of month.
using PackedDate = uint16_t;
