// The therapy settings: the program's copy of the card's 64 setting bytes, and saving it to the card.
#include <algorithm>

#include "app/data/cardsource/CDataIOShell.h"

namespace {
// This is the scale passed to GetScaled and SetScaled for settings B16 and B2. Both directions use
// the same factor, so a value read and written back keeps its scale.
constexpr int kFiveFold = 5;  // fields that hold their value five times over
}

// Each pressure field is read as text through PressureText but written with a plain int through
// Set. The setter's int result is m_settings' own. In the code here, Set only changes m_settings.
// The user file sees the change only when SaveSettings copies the bytes over.
QString CDataIOShell::GetTreatPressureText()
{
    return m_settings.PressureText(VelkData::SettingFields::kTreatPressure);
}

int CDataIOShell::SetTreatPressure(int value)
{
    return m_settings.Set(VelkData::SettingFields::kTreatPressure, value);
}

QString CDataIOShell::GetPressureB0Text()
{
    return m_settings.PressureText(VelkData::SettingFields::kPressureB0);
}

int CDataIOShell::SetPressureB0(int value)
{
    return m_settings.Set(VelkData::SettingFields::kPressureB0, value);
}

QString CDataIOShell::GetMaxPressureText()
{
    return m_settings.PressureText(VelkData::SettingFields::kMaxPressure);
}

int CDataIOShell::SetMaxPressure(int value)
{
    return m_settings.Set(VelkData::SettingFields::kMaxPressure, value);
}

// IPAP has no field constant here. Its text is built by the static FormatPressure from GetIPAP,
// and setting it also needs basePressure, both handled by m_settings.
QString CDataIOShell::GetIPAPText()
{
    return VelkData::TherapySettings::FormatPressure(m_settings.GetIPAP());
}

int CDataIOShell::SetIPAP(int ipap, int basePressure)
{
    return m_settings.SetIPAP(ipap, basePressure);
}

// EPAP reads and writes the treat pressure field, so a change made through either pair shows in
// the other.
QString CDataIOShell::GetEPAPText()
{
    return GetTreatPressureText();
}

int CDataIOShell::SetEPAP(int value)
{
    return SetTreatPressure(value);
}

// Max IPAP is the same field as max pressure; both pairs read and write one value.
QString CDataIOShell::GetMaxIPAPText()
{
    return GetMaxPressureText();
}

int CDataIOShell::SetMaxIPAP(int value)
{
    return SetMaxPressure(value);
}

// The second IPAP pair is an exact alias of GetIPAPText and SetIPAP, with the same arguments and
// results.
QString CDataIOShell::GetIPAPText2()
{
    return GetIPAPText();
}

int CDataIOShell::SetIPAP2(int ipap, int basePressure)
{
    return SetIPAP(ipap, basePressure);
}

int CDataIOShell::GetSettingB4()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB4);
}

int CDataIOShell::SetSettingB4(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB4, value);
}

// Setting B16 is read and written through the same scaled pair with kFiveFold. Setting B2 below
// works the same way.
int CDataIOShell::GetSettingB16()
{
    return m_settings.GetScaled(VelkData::SettingFields::kSettingB16, kFiveFold);
}

int CDataIOShell::SetSettingB16(int value)
{
    return m_settings.SetScaled(VelkData::SettingFields::kSettingB16, value, kFiveFold);
}

int CDataIOShell::GetDUVRELLevel()
{
    return m_settings.Get(VelkData::SettingFields::kDUVRELLevel);
}

int CDataIOShell::SetDUVRELLevel(int value)
{
    return m_settings.Set(VelkData::SettingFields::kDUVRELLevel, value);
}

int CDataIOShell::GetSettingB17Bit7()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB17Bit7);
}

int CDataIOShell::SetSettingB17Bit7(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB17Bit7, value);
}

// The text goes through TenthsText, while the setter is a plain Set. Getter and setter are not a
// matched scaled pair, unlike B16 and B2, so the setter takes whatever m_settings stores for the
// field. B18 and B20 follow the same pattern.
QString CDataIOShell::GetSettingB19Text()
{
    return m_settings.TenthsText(VelkData::SettingFields::kSettingB19);
}

int CDataIOShell::SetSettingB19(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB19, value);
}

QString CDataIOShell::GetSettingB18Text()
{
    return m_settings.TenthsText(VelkData::SettingFields::kSettingB18);
}

int CDataIOShell::SetSettingB18(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB18, value);
}

QString CDataIOShell::GetSettingB20Text()
{
    return m_settings.TenthsText(VelkData::SettingFields::kSettingB20);
}

int CDataIOShell::SetSettingB20(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB20, value);
}

int CDataIOShell::GetSettingB15Bits6To7()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB15Bits6To7);
}

int CDataIOShell::SetSettingB15Bits6To7(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB15Bits6To7, value);
}

// The setter is defined before the getter here. The pair behaves like every other Get and Set pair
// on one field.
int CDataIOShell::SetSettingB13Bits0To3(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB13Bits0To3, value);
}

int CDataIOShell::GetSettingB13Bits0To3()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB13Bits0To3);
}

int CDataIOShell::GetSettingB9Bits0To2()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB9Bits0To2);
}

int CDataIOShell::SetSettingB9Bits0To2(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB9Bits0To2, value);
}

int CDataIOShell::GetSettingB9Bits3To5()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB9Bits3To5);
}

int CDataIOShell::SetSettingB9Bits3To5(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB9Bits3To5, value);
}

// Fields shown through NumberText are read as text but written with a plain int. B5 bits 0 to 6,
// B24, B10 and B25 follow the same pattern.
QString CDataIOShell::GetSettingB14Bits0To5Text()
{
    return m_settings.NumberText(VelkData::SettingFields::kSettingB14Bits0To5);
}

int CDataIOShell::SetSettingB14Bits0To5(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB14Bits0To5, value);
}

// GetTens and SetTens form a matched pair, so the number shown here is on the same scale the
// setter accepts.
QString CDataIOShell::GetSettingB33Text()
{
    return QString::number(m_settings.GetTens(VelkData::SettingFields::kSettingB33));
}

int CDataIOShell::SetSettingB33(int value)
{
    return m_settings.SetTens(VelkData::SettingFields::kSettingB33, value);
}

int CDataIOShell::GetSettingB5Bit7()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB5Bit7);
}

int CDataIOShell::SetSettingB5Bit7(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB5Bit7, value);
}

int CDataIOShell::GetSettingB15Bits0To5()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB15Bits0To5);
}

int CDataIOShell::SetSettingB15Bits0To5(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB15Bits0To5, value);
}

int CDataIOShell::GetSettingB7Bit7()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB7Bit7);
}

int CDataIOShell::SetSettingB7Bit7(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB7Bit7, value);
}

int CDataIOShell::GetSettingB7Bits2To3()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB7Bits2To3);
}

int CDataIOShell::SetSettingB7Bits2To3(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB7Bits2To3, value);
}

int CDataIOShell::GetSettingB3Bits4To7()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB3Bits4To7);
}

int CDataIOShell::SetSettingB3Bits4To7(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB3Bits4To7, value);
}

int CDataIOShell::GetSettingB11()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB11);
}

int CDataIOShell::SetSettingB11(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB11, value);
}

QString CDataIOShell::GetPressureB22Text()
{
    return m_settings.PressureText(VelkData::SettingFields::kPressureB22);
}

int CDataIOShell::SetPressureB22(int value)
{
    return m_settings.Set(VelkData::SettingFields::kPressureB22, value);
}

QString CDataIOShell::GetPressureB21Text()
{
    return m_settings.PressureText(VelkData::SettingFields::kPressureB21);
}

int CDataIOShell::SetPressureB21(int value)
{
    return m_settings.Set(VelkData::SettingFields::kPressureB21, value);
}

QString CDataIOShell::GetSettingB5Bits0To6Text()
{
    return m_settings.NumberText(VelkData::SettingFields::kSettingB5Bits0To6);
}

int CDataIOShell::SetSettingB5Bits0To6(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB5Bits0To6, value);
}

QString CDataIOShell::GetSettingB24Text()
{
    return m_settings.NumberText(VelkData::SettingFields::kSettingB24);
}

int CDataIOShell::SetSettingB24(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB24, value);
}

QString CDataIOShell::GetSettingB10Text()
{
    return m_settings.NumberText(VelkData::SettingFields::kSettingB10);
}

int CDataIOShell::SetSettingB10(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB10, value);
}

QString CDataIOShell::GetSettingB25Text()
{
    return m_settings.NumberText(VelkData::SettingFields::kSettingB25);
}

int CDataIOShell::SetSettingB25(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB25, value);
}

int CDataIOShell::GetSettingB6()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB6);
}

int CDataIOShell::SetSettingB6(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB6, value);
}

int CDataIOShell::GetSettingB2()
{
    return m_settings.GetScaled(VelkData::SettingFields::kSettingB2, kFiveFold);
}

int CDataIOShell::SetSettingB2(int value)
{
    return m_settings.SetScaled(VelkData::SettingFields::kSettingB2, value, kFiveFold);
}

int CDataIOShell::GetSettingB17Bits2To3()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB17Bits2To3);
}

int CDataIOShell::SetSettingB17Bits2To3(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB17Bits2To3, value);
}

int CDataIOShell::GetSettingB32Bits0To2()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB32Bits0To2);
}

int CDataIOShell::SetSettingB32Bits0To2(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB32Bits0To2, value);
}

int CDataIOShell::GetSettingB7Bit0()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB7Bit0);
}

int CDataIOShell::SetSettingB7Bit0(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB7Bit0, value);
}

int CDataIOShell::GetSettingB7Bit1()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB7Bit1);
}

int CDataIOShell::SetSettingB7Bit1(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB7Bit1, value);
}

int CDataIOShell::GetSettingB7Bit5()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB7Bit5);
}

int CDataIOShell::SetSettingB7Bit5(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB7Bit5, value);
}

int CDataIOShell::GetSettingB7Bit4()
{
    return m_settings.Get(VelkData::SettingFields::kSettingB7Bit4);
}

int CDataIOShell::SetSettingB7Bit4(int value)
{
    return m_settings.Set(VelkData::SettingFields::kSettingB7Bit4, value);
}

// The therapy mode is a plain field like the others, so it is read and set independently of the
// pressure fields above.
int CDataIOShell::GetTherapyMode()
{
    return m_settings.Get(VelkData::SettingFields::kTherapyMode);
}

int CDataIOShell::SetTherapyMode(int value)
{
    return m_settings.Set(VelkData::SettingFields::kTherapyMode, value);
}

// Writes m_settings into the user file's settings and saves that file. It returns 0 without
// writing when m_settings holds no settings or the user file gives no settings buffer. Otherwise
// it returns the user file's own save result.
int CDataIOShell::SaveSettings()
{
    // The user file is fetched afresh from the open set on each call, not held in this class.
    VelkFile::CVelkUsrFile& user = m_set.Files().UserFile();
    uint8_t* fileSettings = user.GetSettings();
    // Both checks come before the copy. Copying absent settings or writing through a null buffer
    // would both be skipped this way.
    if (!m_settings.IsPresent() || !fileSettings)
        return 0;
    // Every byte of SettingBytes is copied, not only edited fields. The file's buffer must hold at
    // least that many bytes, and any byte changed directly in that buffer since it was read is
    // overwritten.
    std::copy(m_settings.SettingBytes().begin(), m_settings.SettingBytes().end(), fileSettings);
    return user.SaveSettings();
}
