#pragma once
// Argument of the serial port's read and write: the bytes, how many, and where the moved count goes.
#include <cstdint>

struct IoRequest
{
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    uint32_t* count = nullptr;
};
