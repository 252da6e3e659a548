#pragma once
// The 476-byte patient record of the user files and of the device. Every field is bytes, so the record
// has no padding: name, address and note are UTF-8, height, weight and phone Windows-1252, each
// zero-padded and without a terminator when the text fills the field.
#include <cstdint>

struct _PatientInfo
{
    uint8_t name[32];
    uint8_t sex;         // 'M' or 'm' man, 'F' or 'f' woman, anything else not given
    uint8_t birthYear;   // year of birth - 1900
    uint8_t birthMonth;
    uint8_t birthDay;
    uint8_t height[16];
    uint8_t weight[16];
    uint8_t phone[24];
    uint8_t address[256];
    uint8_t note[128];
};
static_assert(sizeof(_PatientInfo) == 476, "the patient record is 476 bytes");
