/*
 * Holds a 64-byte copy of the settings record and reads or writes bit fields in it, each described
 * by a byte index, a shift and a width. The scaled, tens and IPAP setters convert their value and
 * then call Set, so Set's presence and range checks apply to them as well. The text helpers format
 * what Get returns.
 */
#include "app/data/model/TherapySettings.h"

#include <algorithm>

namespace VelkData {

namespace {
constexpr int kByteMax = 0xFF;
}

void TherapySettings::Load(std::span<const uint8_t, kTherapySettingsSize> bytes)
{
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
    m_present = true;
}

void TherapySettings::Clear()
{
    m_bytes.fill(0);
    m_present = false;
}

int TherapySettings::Get(SettingField field) const
{
    if (!m_present)
        return 0;
    // For kPressureSupport {8, 2, 6}, a byte of 0xA5 gives (165 >> 2) & 63 = 41.
    return (m_bytes[field.byte] >> field.shift) & field.Highest();
}

int TherapySettings::Set(SettingField field, int value)
{
    if (!m_present || value < 0 || value > field.Highest())
        return 0;
    // Only the field's own bits are cleared, so the other fields sharing the byte, such as the
    // DUVREL level beside the pressure support, are kept.
    const int mask = field.Highest() << field.shift;
    const int kept = m_bytes[field.byte] & ~mask;
    m_bytes[field.byte] = static_cast<uint8_t>(kept | (value << field.shift));
    return 1;
}

int TherapySettings::SetScaled(SettingField field, int value, int factor)
{
    // The check is done in unscaled units; factor must not be 0.
    if (value < 0 || value > field.Highest() / factor)
        return 0;
    return Set(field, value * factor);
}

int TherapySettings::SetTens(SettingField field, int value)
{
    if (value < 0)
        return 0;
    // The units digit is dropped: 47 is stored as 4 and reads back through GetTens as 40.
    return Set(field, value / 10);
}

int TherapySettings::GetIPAP() const
{
    return Get(SettingFields::kTreatPressure) + Get(SettingFields::kPressureSupport);
}

int TherapySettings::SetIPAP(int ipap, int epap)
{
    if (ipap < 0 || ipap > kByteMax || epap < 0 || epap > kByteMax)
        return 0;
    return Set(SettingFields::kPressureSupport, ipap - epap);
}

QString TherapySettings::NumberText(SettingField field) const
{
    return QString::asprintf("%d", Get(field));
}

QString TherapySettings::TenthsText(SettingField field) const
{
    return QString::asprintf("%2.1f", Get(field) / 10.0);
}

QString TherapySettings::FormatPressure(int steps)
{
    return QString::asprintf((steps & 1) ? "%d.5" : "%d.0", steps >> 1);
}

}  // namespace VelkData
