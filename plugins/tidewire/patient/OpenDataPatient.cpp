/*
 * Runs the user-info and register commands on data opened from a file rather than read from a
 * device. The source gives raw device, usage and patient records. ShowOpenUserInfo decodes them
 * into the user-info view, and offers registration when no name is stored. RegisterInOpenData
 * edits the patient record, saves it through the source, updates the archive index and asks the
 * main frame to redraw.
 */
#include "OpenDataPatient.h"

#include "IndexedPatient.h"
#include "PatientDialogs.h"
#include "PatientFields.h"

#include "PluginUi.h"

#include "platform/messaging/MessageTarget.h"
#include "platform/text/TextConversion.h"

#include "CIDataIO.h"
#include "FrameRequest.h"
#include "Hearthkit.h"

#include <cstring>

namespace tidewire::patient {

namespace {

constexpr std::size_t kDeviceSerialAt = 8;
constexpr std::size_t kDeviceSerialSize = 24;
constexpr std::size_t kUsageMonthAt = 2;

QString text(const OpenDataContext& context, const char* key)
{
    return languageText(*context.language, key);
}

void message(const OpenDataContext& context, const char* key, const char* captionKey)
{
    // An empty caption key gives a box with an empty caption instead of a looked-up text.
    context.ui.MessageBox(text(context, key), captionKey[0] ? text(context, captionKey) : QString());
}

bool askOk(const OpenDataContext& context, const char* key, const char* captionKey)
{
    return context.ui.MessageBox(text(context, key), captionKey[0] ? text(context, captionKey) : QString(), true) == 1;
}

uint32_t littleEndian32(const uint8_t* bytes)
{
    // Least significant byte first: bytes 2C 01 00 00 give 300. The top byte is widened before its
    // 24-bit shift.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

QString sourceSerialText(const OpenDataContext& context, const uint8_t* deviceRecord)
{
    const std::span<const uint8_t> field(deviceRecord + kDeviceSerialAt, kDeviceSerialSize);
    // An erased first serial byte shows as "---", the same as for a device.
    if (field.front() == kErased)
        return QStringLiteral("---");
    const std::string serial(fieldText(field));
    return context.system ? context.system->AnsiToString(serial.c_str()) : platform::fromLegacy(serial);
}

// Saves the record into the card's user file through the source.
bool saveRecord(OpenDataContext& context, const PatientBytes& record, uint8_t* sourceRecord)
{
    // The edited record overwrites the source's own buffer before SaveUserInfo is called; a
    // nonzero result counts as saved.
    std::memcpy(sourceRecord, record.data(), record.size());
    return context.source.SaveUserInfo() != 0;
}

}  // namespace

void ShowOpenUserInfo(OpenDataContext& context)
{
    const uint8_t* device = context.source.GetDeviceRecord();
    const uint8_t* usage = context.source.GetDeviceUsage();
    const uint8_t* patient = context.source.GetUserInfo();
    // A missing record, or an erased usage month byte, means there is nothing to show.
    if (!device || !usage || !patient || usage[kUsageMonthAt] == kErased) {
        message(context, "GetUsrErr", "PTip");
        return;
    }
    UserInfoView view;
    std::copy_n(patient, kPatientRecordSize, view.patient.begin());
    // An empty name counts as not registered: the user is offered registration, and the view is
    // not shown either way.
    if (readUtf8Field(fieldOf(view.patient, kNameField)).isEmpty()) {
        if (askOk(context, "CallNoRegisterInfo", ""))
            RegisterInOpenData(context);
        return;
    }
    view.serial = sourceSerialText(context, device);
    // Work minutes are bytes 8 to 11 of the usage record. The treatment count is the upper 16 bits
    // of bytes 12 to 15; for example, 00 00 05 00 reads as 0x00050000 and gives 5.
    view.workMinutes = static_cast<int>(littleEndian32(usage + 8));
    view.treatments = static_cast<int>(littleEndian32(usage + 12) >> 16);
    const std::optional<QDate> birthday = readBirthday(view.patient);
    view.birthday = birthday ? FormatDateText(birthday->year(), birthday->month(), birthday->day()) : QString();
    // The usage date has a BCD year counted from 2000, so 0x24 gives 2024.
    view.date = FormatDateText(2000 + fromBcd(usage[1]), fromBcd(usage[2]), fromBcd(usage[3]));
    context.dialogs.ShowUserInfo(view);
}

void RegisterInOpenData(OpenDataContext& context)
{
    uint8_t* sourceRecord = context.source.GetUserInfo();
    if (!sourceRecord) {
        message(context, "ERROR", "");
        return;
    }
    PatientBytes record;
    std::copy_n(sourceRecord, kPatientRecordSize, record.begin());
    // Here a zero first byte is what marks a record as new.
    const bool isNew = record[0] == 0;
    if (context.dialogs.RunRegisterDialog(record, isNew)) {
        if (!isNew && !askOk(context, "ReplaceUser", "pTip"))
            return;
        if (!saveRecord(context, record, sourceRecord)) {
            message(context, "ERROR", "");
        } else {
            // A failed index update shows its own text but does not undo the save, and the success
            // message still follows.
            if (const IndexStatus failed = UpdateIndexedPatient(context.indexDatabase, context.openFile, record))
                context.ui.MessageBox(failed->text, QString());
            message(context, "WriteToDeiceSucc", "");
        }
    }
    // The redraw follows a cancelled dialog, a failed save or a success; refusing to replace
    // returns before it.
    platform::SendMessage(static_cast<QObject*>(context.ui.MainFrame()), WM_REDRAW_VIEW, 0, 0);
}

}  // namespace tidewire::patient
