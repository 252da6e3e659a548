#include "ArchiveWorkflow.h"

#include "ArchiveDocument.h"
#include "CommandContext.h"
#include "DeviceCommands.h"
#include "DownloadSteps.h"
#include "LinkedImage.h"
#include "download/ArchiveDownload.h"
#include "download/DeviceImage.h"
#include "download/DownloadNames.h"
#include "download/UserFileIdentity.h"
#include "patient/InfoDifferentDialog.h"
#include "patient/PatientDialogs.h"
#include "patient/PatientFields.h"
#include "patient/UpdateUserInfoDialog.h"

#include "platform/clock/Clock.h"
#include "platform/files/KeptCopy.h"
#include "platform/text/TypedFormat.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tidewire {

namespace {

using patient::PatientBytes;

constexpr uint8_t kErasedByte = 0xFF;

PatientBytes PatientOf(const Sector& sector)
{
    PatientBytes record;
    std::copy_n(sector.begin(), record.size(), record.begin());
    return record;
}

QString PatientName(const Sector& sector)
{
    return patient::readUtf8Field(patient::fieldOf(PatientOf(sector), patient::kNameField));
}

// The record of a device without a registered patient: every text empty and sex 'M'; the birth date stays
// as read, and so does the note when asked.
void BlankPatient(Sector& sector, bool keepNote)
{
    PatientBytes record = PatientOf(sector);
    for (const patient::FieldSpan field : {patient::kNameField, patient::kHeightField, patient::kWeightField,
                                           patient::kPhoneField, patient::kAddressField})
        std::ranges::fill(patient::fieldOf(record, field), uint8_t{0});
    if (!keepNote)
        std::ranges::fill(patient::fieldOf(record, patient::kNoteField), uint8_t{0});
    record[patient::kSexAt] = 'M';
    std::copy(record.begin(), record.end(), sector.begin());
}

class ArchiveRun
{
public:
    ArchiveRun(CommandContext& context, DeviceCommands& commands, ArchiveDocument& document,
               patient::IPatientDialogs& dialogs)
        : m_context(context),
          m_commands(commands),
          m_document(document),
          m_dialogs(dialogs),
          m_end(commands),
          m_image(context, commands)
    {
    }

    void Download();
    void Create();

private:
    enum class NewEntry { FromCommand, FromChoice, FromMissing };

    void DownloadWithFileOpen(const QString& openFile, const QString& folder, const Sector& devicePatient,
                              const Sector& device);
    void DownloadWithoutFileOpen(const QString& folder, const Sector& devicePatient, const Sector& device);
    // The archive named after the device and its patient in the folder, when it is damaged where it names them.
    std::optional<QString> NamelessArchive(const QString& folder, const Sector& devicePatient,
                                           const Sector& device) const;
    // Repairs that archive with the device's data, the device's patient and device taking its blocks' place.
    void RepairNameless(const QString& path, const Sector& devicePatient, const Sector& device);
    // Where the user agrees, repairs the file at path that the open refuses, keeping the nights it holds; the
    // device's patient and device name it.
    void RepairRefused(const QString& path, const Sector& devicePatient, const Sector& device);
    bool UpdateInPlace();
    // Where the archive at path lacks what it names, asks whether to repair it with the device's data (the
    // damaged file kept under a name of its own); false when the user declines. Nothing is asked of a whole file.
    bool AcceptRepair(const QString& path);
    // Asks whether to repair the archive at path as a damaged file; false when the user declines.
    bool AskRepair(const QString& path);
    // A download into the archive at path; a write that would leave out a night the archive there holds, or a new
    // night of the device, or add a second night of a date it holds, takes that archive for damaged and repairs it when the user agrees (`copied`, a copy of
    // it made for the download, is removed first); nothing when the user declines.
    std::optional<DownloadResult> DownloadKeepingNights(const Sector& patientSector, const Sector& device,
                                                        const QString& path, ArchiveTarget target,
                                                        const std::optional<QString>& copied = std::nullopt);
    void NewArchive(NewEntry entry);
    int AskArchiveChoice(const Sector& devicePatient, const std::string& deviceSerial);
    bool Load(const QString& path);
    void UpdateAndOpen();
    void Finish(const QString& path);

    CommandContext& m_context;
    DeviceCommands& m_commands;
    ArchiveDocument& m_document;
    patient::IPatientDialogs& m_dialogs;
    SessionEnd m_end;
    LinkedImage<CDeviceImage> m_image;
    // Set once the user has agreed to repair the damaged archive: where the damaged file is kept.
    std::optional<QString> m_repairKeptAs;
};

void ArchiveRun::Finish(const QString& path)
{
    m_end.Now();
    SendOpenRequest(m_context, path);
}

bool ArchiveRun::Load(const QString& path)
{
    LoadDialogProgress progress(m_context);
    if (m_document.Load(path, &*m_image, &progress)) {
        if (!m_document.keptCopy.isEmpty())
            m_context.ui.MessageBox(platform::FormatText(m_context.Text("UpgradeKept"), {m_document.keptCopy}),
                                    m_context.Text("pTip"));
        return true;
    }
    m_context.Message("OpenFile", "pTip");
    return false;
}

// The archive is brought up to date before the program is asked to open it, so that it shows the new days.
void ArchiveRun::UpdateAndOpen()
{
    if (AcceptRepair(m_document.path) && UpdateInPlace())
        Finish(m_document.path);
}

bool ArchiveRun::AcceptRepair(const QString& path)
{
    if (m_repairKeptAs || !FindDamage(path))
        return true;
    return AskRepair(path);
}

std::optional<DownloadResult> ArchiveRun::DownloadKeepingNights(const Sector& patientSector, const Sector& device,
                                                                const QString& path, ArchiveTarget target,
                                                                const std::optional<QString>& copied)
{
    DownloadPromptBoxes prompts(m_context);
    const DownloadResult result = DownloadToArchive(*m_image, patientSector, device, path, target,
                                                    platform::CurrentDateTime(), prompts,
                                                    m_repairKeptAs.value_or(QString()));
    const bool damaged =
        result.failure == DownloadFailure::LeavesNights || result.failure == DownloadFailure::DamagedDate;
    if (!damaged || target == ArchiveTarget::RepairFile)
        return result;
    if (copied)
        QFile::remove(*copied);
    if (!AskRepair(path))
        return std::nullopt;
    return DownloadToArchive(*m_image, patientSector, device, path, ArchiveTarget::RepairFile,
                             platform::CurrentDateTime(), prompts, *m_repairKeptAs);
}

bool ArchiveRun::AskRepair(const QString& path)
{
    const QString kept = platform::keptCopyPath(path, platform::CurrentDateTime());
    if (!AskOk(m_context, platform::FormatText(m_context.Text("IsUpdateDamagedFile"), {path, kept}), "pTip",
               platform::MessageIcon::Warning))
        return false;
    m_repairKeptAs = kept;
    return true;
}

void ArchiveRun::Download()
{
    if (!StartSession(m_context, m_commands, m_end, SessionStart{}))
        return;
    const SystemSettings settings = ReadSystemSettings(m_context);
    const std::optional<Sector> devicePatient = m_commands.ReadPatientRecord();
    if (!devicePatient)
        return;
    if ((*devicePatient)[0] == kErasedByte) {
        m_context.Message("CallNoRegisterInfo", "");
        return;
    }
    DeviceRecord record;
    Sector device;
    if (!m_commands.ReadDeviceRecord(record, device)) {
        m_context.Message("CallNomachineInfo", "pTip");
        return;
    }
    const QString folder = UserFileFolder(m_context, settings);
    if (const std::optional<QString> openFile = OpenUserFile(settings))
        DownloadWithFileOpen(*openFile, folder, *devicePatient, device);
    else
        DownloadWithoutFileOpen(folder, *devicePatient, device);
}

std::optional<QString> ArchiveRun::NamelessArchive(const QString& folder, const Sector& devicePatient,
                                                   const Sector& device) const
{
    const std::optional<QString> named = ArchiveFilePath(folder, DeviceSerial(device), PatientName(devicePatient));
    const std::optional<DamagedArchive> damage = named ? FindDamage(*named) : std::nullopt;
    if (!damage || damage->identified)
        return std::nullopt;
    return named;
}

void ArchiveRun::RepairNameless(const QString& path, const Sector& devicePatient, const Sector& device)
{
    if (!AcceptRepair(path) || !Load(path))
        return;
    // It holds no identity of its own: it takes the device's.
    m_document.patientBlock = devicePatient;
    m_document.deviceBlock = device;
    UpdateAndOpen();
}

void ArchiveRun::RepairRefused(const QString& path, const Sector& devicePatient, const Sector& device)
{
    if (!AskRepair(path))
        return;
    DownloadPromptBoxes prompts(m_context);
    const DownloadResult result = DownloadToArchive(*m_image, devicePatient, device, path, ArchiveTarget::RepairFile,
                                                    platform::CurrentDateTime(), prompts, *m_repairKeptAs);
    ShowDownloadFailure(m_context, result);  // a failure, or saved days whose detail could not be read
    if (!result.ok())
        return;
    m_document.Written(path, devicePatient, device);
    Finish(path);
}

void ArchiveRun::DownloadWithoutFileOpen(const QString& folder, const Sector& devicePatient, const Sector& device)
{
    const QString match = FindMatchingArchive(folder, DeviceSerial(device), devicePatient);
    if (match.isEmpty()) {
        const std::optional<QString> named = ArchiveFilePath(folder, DeviceSerial(device), PatientName(devicePatient));
        if (named && TellPathIsFolder(m_context, *named))
            return;
        // The archive of this device and patient may be there, damaged where it names them.
        if (const std::optional<QString> nameless = NamelessArchive(folder, devicePatient, device)) {
            RepairNameless(*nameless, devicePatient, device);
            return;
        }
        // A file of the device's own name that the open refuses, holding whole nights: this device's archive, its
        // header lost.
        if (named && HoldsNightsTheOpenRefuses(*named)) {
            RepairRefused(*named, devicePatient, device);
            return;
        }
        if (AskOk(m_context, m_context.Text("CreateUserFile"), "Ptip"))
            NewArchive(NewEntry::FromMissing);
        return;
    }
    if (FindDamage(match)) {
        if (AcceptRepair(match) && Load(match))
            UpdateAndOpen();
        return;
    }
    const QString question = platform::FormatText(m_context.Text("IsUpdateFile"), {match, PatientName(devicePatient)});
    if (AskOk(m_context, question, "pTip") && Load(match))
        UpdateAndOpen();
}

// The archive the program has open is the one the device is compared with and the one its days go into: the
// document takes it first when it holds another file or none (as in a run that has not downloaded before).
void ArchiveRun::DownloadWithFileOpen(const QString& openFile, const QString& folder, const Sector& devicePatient,
                                      const Sector& device)
{
    if (!m_document.loaded || !SameFile(m_document.path, openFile)) {
        // The open archive is this device's, damaged where it names its patient and device.
        if (const std::optional<QString> nameless = NamelessArchive(folder, devicePatient, device);
            nameless && SameFile(*nameless, openFile)) {
            RepairNameless(openFile, devicePatient, device);
            return;
        }
        if (!Load(openFile))
            return;
    }
    const std::string serial = DeviceSerial(device);
    if (IsSameArchive(m_document.path, serial, devicePatient)) {
        UpdateAndOpen();
        return;
    }
    const bool sameIdentity = m_document.Serial() == serial && SameIdentity(m_document.patientBlock, devicePatient);
    const int choice = sameIdentity ? patient::kArchiveChoiceOpen : AskArchiveChoice(devicePatient, serial);
    switch (choice) {
    case patient::kArchiveChoiceMatching: {
        const QString match = FindMatchingArchive(folder, serial, devicePatient);
        if (Load(match))
            UpdateAndOpen();
        return;
    }
    case patient::kArchiveChoiceNew:
        NewArchive(NewEntry::FromChoice);
        return;
    case patient::kArchiveChoiceOpen:
        m_document.deviceBlock = device;
        UpdateAndOpen();
        return;
    default:
        return;
    }
}

void ArchiveRun::Create()
{
    if (!AskYes(m_context, "DoNewFile", "PTip"))
        return;
    const SessionStart start{"OpenComFail", "PTip", platform::MessageIcon::Warning, true};
    if (StartSession(m_context, m_commands, m_end, start))
        NewArchive(NewEntry::FromCommand);
}

int ArchiveRun::AskArchiveChoice(const Sector& devicePatient, const std::string& deviceSerial)
{
    const patient::ArchiveChoiceView view =
        patient::MakeArchiveChoiceView(PatientOf(devicePatient), FormatSerialText(deviceSerial),
                                       PatientOf(m_document.patientBlock), FormatSerialText(m_document.Serial()));
    return m_dialogs.RunInfoDifferentDialog(view);
}

bool ArchiveRun::UpdateInPlace()
{
    if (!m_document.loaded) {
        m_context.Message("OpenFile", "pTip");
        return false;
    }
    DeviceRecord record;
    Sector device;
    if (!m_commands.ReadDeviceRecord(record, device))
        return false;
    const std::string serial = DeviceSerial(device);
    if (serial != m_document.Serial()) {
        const QString text = platform::FormatText(m_context.Text("DeviceIdDiffrent"),
                                                  {FormatSerialText(m_document.Serial()), FormatSerialText(serial)});
        m_context.ui.MessageBox(text, m_context.Text("pTip"));
        return false;
    }
    std::optional<Sector> devicePatient = m_commands.ReadPatientRecord();
    if (!devicePatient)
        return false;
    Sector patientSector = *devicePatient;
    if (patientSector[0] == kErasedByte) {
        if (!AskOk(m_context, m_context.Text("NoInfoGoon"), "pTip", platform::MessageIcon::Warning))
            return false;
        BlankPatient(patientSector, true);
    }
    if (!SamePatientRecord(patientSector, m_document.patientBlock)) {
        const std::optional<int> kept = m_dialogs.RunUpdateUserInfoDialog(patient::MakeRecordChoiceView(
            PatientOf(m_document.patientBlock), PatientOf(patientSector), m_context.language));
        if (kept == patient::kRecordChoiceArchive) {
            // The archive's patient goes onto the device, as the user chose.
            if (!m_commands.WritePatientRecord(m_document.patientBlock))
                return false;
            patientSector = m_document.patientBlock;
        } else if (kept && *kept != patient::kRecordChoiceDevice) {
            return false;
        }
    }
    const ArchiveTarget target = m_repairKeptAs ? ArchiveTarget::RepairFile : ArchiveTarget::UpdateFile;
    const std::optional<DownloadResult> result = DownloadKeepingNights(patientSector, device, m_document.path, target);
    if (!result)
        return false;
    // A failure, or saved days whose detail could not be read.
    ShowDownloadFailure(m_context, *result);
    if (!result->ok())
        return false;
    m_document.Written(m_document.path, patientSector, device);
    return true;
}

void ArchiveRun::NewArchive(NewEntry entry)
{
    if (entry == NewEntry::FromChoice && !AskYes(m_context, "DoNewFile", "PTip"))
        return;
    if (entry == NewEntry::FromMissing && !AskOk(m_context, m_context.Text("linkDeviceCreate"), "pTip"))
        return;
    const std::optional<Sector> read = m_commands.ReadPatientRecord();
    if (!read)
        return;
    Sector patientSector = *read;
    if (patientSector[0] == kErasedByte)
        BlankPatient(patientSector, false);
    PatientBytes edited = PatientOf(patientSector);
    if (!m_dialogs.RunRegisterDialog(edited, false))
        return;
    if (!SamePatientRecord(edited, PatientOf(patientSector))) {
        std::copy(edited.begin(), edited.end(), patientSector.begin());
        if (!m_commands.WritePatientRecord(patientSector))
            return;
    }
    DeviceRecord record;
    Sector device;
    if (!m_commands.ReadDeviceRecord(record, device))
        return;
    const std::optional<QString> path =
        ArchiveFilePath(UserFileFolder(m_context, ReadSystemSettings(m_context)), DeviceSerial(device), PatientName(patientSector));
    if (!path) {
        m_context.Message("DownloadErr", "pTip");
        return;
    }
    if (TellPathIsFolder(m_context, *path))
        return;
    // An archive of that name is the user's: replaced only when the user agrees, and kept under a name of its
    // own that no later download writes to.
    std::optional<QString> kept;
    if (QFileInfo::exists(*path)) {
        kept = platform::keptCopyPath(*path, platform::CurrentDateTime());
        const QString question = platform::FormatText(m_context.Text("ReplaceArchive"), {*path, *kept});
        if (m_context.ui.Ask(question, m_context.Text("pTip"), platform::MessageButtons::YesNo,
                             platform::MessageIcon::Warning) != platform::IDYES)
            return;
        if (!QFile::copy(*path, *kept)) {
            m_context.Message("DownloadErr", "pTip");
            return;
        }
    }
    const std::optional<DownloadResult> result =
        DownloadKeepingNights(patientSector, device, *path, ArchiveTarget::NewFile, kept);
    if (result)
        ShowDownloadFailure(m_context, *result);  // a failure, or saved days whose detail could not be read
    if (!result || !result->ok()) {
        if (kept)
            QFile::remove(*kept);  // the archive is as it was
        return;
    }
    m_document.Written(*path, patientSector, device);
    Finish(*path);
}

}  // namespace

void DownloadArchive(CommandContext& context, DeviceCommands& commands, ArchiveDocument& document,
                     patient::IPatientDialogs& dialogs)
{
    ArchiveRun(context, commands, document, dialogs).Download();
}

void CreateArchiveFromDevice(CommandContext& context, DeviceCommands& commands, ArchiveDocument& document,
                             patient::IPatientDialogs& dialogs)
{
    ArchiveRun(context, commands, document, dialogs).Create();
}

}  // namespace tidewire
