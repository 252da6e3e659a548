#pragma once
// The device's therapy settings: the 64 setting bytes of the user file's settings record, as the program holds
// them while a card is open.
//
// The program works on its own copy of the bytes. Getters read the copy; setters change the copy only, and only
// when the value fits its field; the card's file changes when the copy is saved (the source's SaveSettings).
// Without a settings record every getter gives 0 and every setter refuses.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <QString>

namespace VelkData {

constexpr size_t kTherapySettingsSize = 64;

// `width` bits of setting byte `byte`, from bit `shift` (bit 0 is the lowest) upwards.
struct SettingField
{
    uint8_t byte;
    uint8_t shift;
    uint8_t width;

    int Highest() const { return (1 << width) - 1; }
};

namespace SettingFields {
// Pressures in 0.5 cmH2O steps.
inline constexpr SettingField kPressureB0{0, 0, 8};
inline constexpr SettingField kTreatPressure{1, 0, 8};  // the EPAP in the bilevel modes
inline constexpr SettingField kMaxPressure{12, 0, 8};   // the highest IPAP in the bilevel modes
inline constexpr SettingField kPressureB21{21, 0, 8};
inline constexpr SettingField kPressureB22{22, 0, 8};
// IPAP above EPAP in 0.5 cmH2O steps, beside the DUVREL level in the same byte.
inline constexpr SettingField kPressureSupport{8, 2, 6};
inline constexpr SettingField kDUVRELLevel{8, 0, 2};
inline constexpr SettingField kTherapyMode{13, 4, 4};
// Values stored five times over.
inline constexpr SettingField kSettingB2{2, 0, 8};
inline constexpr SettingField kSettingB16{16, 0, 8};
// A value stored in tens.
inline constexpr SettingField kSettingB33{33, 0, 8};
// Values in tenths.
inline constexpr SettingField kSettingB18{18, 0, 8};
inline constexpr SettingField kSettingB19{19, 0, 8};
inline constexpr SettingField kSettingB20{20, 0, 8};
// Fields known by their storage.
inline constexpr SettingField kSettingB3Bits4To7{3, 4, 4};
inline constexpr SettingField kSettingB4{4, 0, 8};
inline constexpr SettingField kSettingB5Bits0To6{5, 0, 7};
inline constexpr SettingField kSettingB5Bit7{5, 7, 1};
inline constexpr SettingField kSettingB6{6, 0, 8};
inline constexpr SettingField kSettingB7Bit0{7, 0, 1};
inline constexpr SettingField kSettingB7Bit1{7, 1, 1};
inline constexpr SettingField kSettingB7Bits2To3{7, 2, 2};
inline constexpr SettingField kSettingB7Bit4{7, 4, 1};
inline constexpr SettingField kSettingB7Bit5{7, 5, 1};
inline constexpr SettingField kSettingB7Bit7{7, 7, 1};
inline constexpr SettingField kSettingB9Bits0To2{9, 0, 3};
inline constexpr SettingField kSettingB9Bits3To5{9, 3, 3};
inline constexpr SettingField kSettingB10{10, 0, 8};
inline constexpr SettingField kSettingB11{11, 0, 8};
inline constexpr SettingField kSettingB13Bits0To3{13, 0, 4};
inline constexpr SettingField kSettingB14Bits0To5{14, 0, 6};
inline constexpr SettingField kSettingB15Bits0To5{15, 0, 6};
inline constexpr SettingField kSettingB15Bits6To7{15, 6, 2};
inline constexpr SettingField kSettingB17Bits2To3{17, 2, 2};
inline constexpr SettingField kSettingB17Bit7{17, 7, 1};
inline constexpr SettingField kSettingB24{24, 0, 8};
inline constexpr SettingField kSettingB25{25, 0, 8};
inline constexpr SettingField kSettingB32Bits0To2{32, 0, 3};
}  // namespace SettingFields

class TherapySettings
{
public:
    using Bytes = std::array<uint8_t, kTherapySettingsSize>;

    // Takes a copy of the setting bytes as the file holds them.
    void Load(std::span<const uint8_t, kTherapySettingsSize> bytes);
    // No settings record.
    void Clear();

    bool IsPresent() const { return m_present; }
    const Bytes& SettingBytes() const { return m_bytes; }

    // The field's value; 0 without settings.
    int Get(SettingField field) const;
    // Stores the value in the field's bits, keeping the other bits of its byte: 1. Without settings, or when
    // the value does not fit the field: 0, and nothing changes.
    int Set(SettingField field, int value);

    // Fields whose byte holds the value times `factor`.
    int GetScaled(SettingField field, int factor) const { return Get(field) / factor; }
    int SetScaled(SettingField field, int value, int factor);
    // A field that holds the value in tens (the units are dropped).
    int GetTens(SettingField field) const { return Get(field) * 10; }
    int SetTens(SettingField field, int value);

    // The IPAP: the treatment pressure plus the pressure support, in 0.5 cmH2O steps.
    int GetIPAP() const;
    // Stores IPAP - EPAP as the pressure support (the EPAP itself is not stored). Refused unless both are
    // byte values and the difference is 0 to 63.
    int SetIPAP(int ipap, int epap);

    // Texts of a field: a pressure, "%d" of the value, "%2.1f" of the value in tenths.
    QString PressureText(SettingField field) const { return FormatPressure(Get(field)); }
    QString NumberText(SettingField field) const;
    QString TenthsText(SettingField field) const;

    // A pressure in 0.5 cmH2O steps: "10.5" for 21, "10.0" for 20.
    static QString FormatPressure(int steps);

private:
    Bytes m_bytes{};
    bool m_present = false;
};

}  // namespace VelkData
