/*
 * Runs the user-info and register commands on a device of the first family. ShowDeviceUserInfo
 * connects and opens the port, then makes two exchanges for the serial record and the device
 * facts. It reads the patient sector, stores the patient and facts in the settings database, and
 * fills the user-info view. RegisterOnDevice reads the patient record, runs the register dialog
 * and writes the edited record back. A port that will not open turns the database's auto-detect
 * on, and each command stops at its first failure.
 */
#include "DevicePatient.h"

#include "PatientDialogs.h"
#include "PatientFields.h"

#include "CommandContext.h"
#include "DeviceCommands.h"

#include "platform/text/TextConversion.h"

#include "DBClass.h"
#include "DeviceInfoItem.h"
#include "Hearthkit.h"
#include "PatientInfo.h"

#include <cstring>

namespace tidewire::patient {

namespace {

constexpr std::size_t kSerialAt = 8;
constexpr std::size_t kFactsSize = 16;

uint32_t bigEndian32(const std::vector<uint8_t>& bytes, std::size_t at)
{
    // Most significant byte first: bytes 00 00 01 2C give 300. The first byte is widened to
    // uint32_t before its 24-bit shift.
    return static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

QString serialText(CommandContext& context, const std::vector<uint8_t>& record)
{
    // An erased first byte means no serial number was written, and it shows as "---".
    if (record[kSerialAt] == kErased)
        return QStringLiteral("---");
    const std::string text(fieldText(std::span<const uint8_t>(record).subspan(kSerialAt)));
    Hearthkit* system = context.services.system;
    // Without the system service, the legacy conversion turns the bytes into text.
    return system ? system->AnsiToString(text.c_str()) : platform::fromLegacy(text);
}

DeviceInfoItem deviceFacts(const QString& serial, const std::vector<uint8_t>& facts)
{
    DeviceInfoItem item;
    item.DeviceID = serial;
    // The date is packed BCD: year bytes 0x20 0x24 give 20 * 100 + 24 = 2024, then month and day
    // follow. The three counters are big-endian 32-bit values at bytes 4, 8 and 12.
    item.uYear = static_cast<uint16_t>(fromBcd(facts[0]) * 100 + fromBcd(facts[1]));
    item.uMonth = static_cast<uint16_t>(fromBcd(facts[2]));
    item.uDay = static_cast<uint8_t>(fromBcd(facts[3]));
    item.uOpTime = bigEndian32(facts, 4);
    item.uWorkTime = bigEndian32(facts, 8);
    item.uTreatTimes = bigEndian32(facts, 12);
    return item;
}

bool askReplace(CommandContext& context)
{
    // Only the answer 1 from the yes/no box counts as consent to replace.
    return context.ui.MessageBox(context.Text("ReplaceUser"), context.Text("pTip"), true) == 1;
}

}  // namespace

void ShowDeviceUserInfo(CommandContext& context, DeviceCommands& commands, IPatientDialogs& dialogs)
{
    if (!commands.Connect())
        return;
    if (!commands.OpenPort()) {
        context.services.db->SetAutoDetect(1);
        context.Message("GetUsrErr", "PTip");
        return;
    }
    const DeviceFrames::Reply record = commands.Exchange(1, 6, {}, kSerialAt + 1);
    // The facts exchange runs only after a good record reply. Otherwise the failed record reply is
    // reused, so one check covers both exchanges.
    const DeviceFrames::Reply facts = record.ok() ? commands.Exchange(1, 7, {}, kFactsSize) : record;
    if (!facts.ok()) {
        context.Message("GetUsrErr", "PTip");
        return;
    }
    // Byte 2 is the BCD month. When it is erased the command ends quietly, with no error message.
    if (facts.payload[2] == kErased)
        return;  // the device keeps no facts yet
    const std::optional<Sector> sector = commands.ReadSector(kPatientRecordAddress);
    if (!sector) {
        context.Message("GetUsrErr", "PTip");
        return;
    }
    UserInfoView view;
    std::copy_n(sector->begin(), kPatientRecordSize, view.patient.begin());
    const DeviceInfoItem item = deviceFacts(serialText(context, record.payload), facts.payload);
    _PatientInfo stored;
    std::memcpy(&stored, view.patient.data(), sizeof stored);
    // The patient and facts are stored before the patient check below, so a device holding no
    // patient still leaves its data in the database.
    context.services.db->AddUserInfo(stored);
    context.services.db->AddDeviceInfo(item);
    if (!deviceHoldsPatient(view.patient)) {
        context.Message("GetUsrErr", "PTip");
        return;
    }
    view.serial = item.DeviceID;
    view.workMinutes = static_cast<int>(item.uWorkTime);
    view.treatments = static_cast<int>(item.uTreatTimes);
    const std::optional<QDate> birthday = readBirthday(view.patient);
    // A record with no readable birthday shows an empty birthday text.
    view.birthday = birthday ? FormatDateText(birthday->year(), birthday->month(), birthday->day()) : QString();
    view.date = FormatDateText(item.uYear, item.uMonth, item.uDay);
    dialogs.ShowUserInfo(view);
}

void RegisterOnDevice(CommandContext& context, DeviceCommands& commands, IPatientDialogs& dialogs)
{
    if (!commands.Connect())
        return;
    if (!commands.OpenPort()) {
        context.services.db->SetAutoDetect(1);
        context.Message("OpenComFail", "pTip");
        return;
    }
    std::optional<Sector> sector = commands.ReadPatientRecord();
    if (!sector)
        return;
    PatientBytes record;
    std::copy_n(sector->begin(), kPatientRecordSize, record.begin());
    // A record that deviceHoldsPatient rejects is opened as new, and no replace question follows
    // the dialog.
    const bool isNew = !deviceHoldsPatient(record);
    if (!dialogs.RunRegisterDialog(record, isNew))
        return;
    // Cancelling the dialog or refusing to replace leaves the device untouched.
    if (!isNew && !askReplace(context))
        return;
    // Only the first kPatientRecordSize bytes of the sector change; the rest of the sector, as
    // read, is written back with them.
    std::copy(record.begin(), record.end(), sector->begin());
    commands.WritePatientRecord(*sector);
}

}  // namespace tidewire::patient
