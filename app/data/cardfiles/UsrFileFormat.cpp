/*
 * Derives the user file's format rules from its version word: the model family text, the flags
 * that pick the file's layout, and each per-day block's item size. FormatFlags takes a family text
 * such as ModelFamilyText returns, so the family is worked out before the flags.
 */
#include "app/data/cardfiles/UsrFileFormat.h"

#include "app/data/cardfiles/UsrFileLayout.h"

namespace VelkData {

QString ModelFamilyText(uint32_t formatVersion, bool hasDeviceRecordEx, std::optional<uint16_t> modelWord)
{
    // The signed cast turns versions with the top bit set negative, so 0x80000001 falls through to
    // the model-word rule, not "Kv2".
    if (static_cast<int32_t>(formatVersion) > 0x20000000)
        return hasDeviceRecordEx ? QStringLiteral("Kv2") : QStringLiteral("special");
    // With no model word the switch sees 0 and gives "Kv1CPAP"; word 0x2000 has bits 12 to 14
    // equal to 2, so "Kv1Auto".
    switch (modelWord ? (*modelWord >> 12) & 0x7 : 0) {
    case 2:
        return QStringLiteral("Kv1Auto");
    case 4:
        return QStringLiteral("Kv1BPAP");
    default:
        return QStringLiteral("Kv1CPAP");
    }
}

uint32_t FormatFlags(uint32_t formatVersion, const QString& modelFamily)
{
    const uint32_t top = formatVersion >> 24;
    const uint32_t low16 = formatVersion & 0xFFFF;
    // Old layout: version 0x00000102 has low byte 2 and second byte 1, giving flags 3.
    if ((top != 0x15 && top != 0x20) || low16 < 512) {
        uint32_t flags = 0;
        if ((formatVersion & 0xFF) == 2)
            flags |= kFormatShortExtraItems;
        if (((formatVersion >> 8) & 0xFF) == 1)
            flags |= kFormatSplitDetail;
        return flags;
    }
    // New layouts always get 7; 0x15000200 with family "Kv2" adds 8, giving 15.
    uint32_t flags = kFormatShortExtraItems | kFormatSplitDetail | kFormatLengthPrefixed;
    const bool extrasVersion = low16 == 0x200 || low16 == 0x301;
    const bool extrasFamily = modelFamily == QLatin1String("Kv1Auto") || modelFamily == QLatin1String("Kv1BPAP") ||
                              modelFamily == QLatin1String("Kv2");
    if (extrasVersion && extrasFamily)
        flags |= kFormatModelExtras;
    return flags;
}

size_t DayBlockItemSize(uint8_t tag, uint32_t formatFlags)
{
    switch (tag) {
    case kBlockPressureMinutes:
        return 2;
    case kBlockLevels:
    case kBlockLeak:
        return 4;
    case kBlockObstructive:
    case kBlockHypopnea:
    case kBlockCentral:
        return 3;
    case kBlockDayExtra:
        return (formatFlags & kFormatShortExtraItems) ? 24 : 30;
    default:
        return 0;
    }
}

}  // namespace VelkData
