#include "CardWorkflow.h"

#include "CommandContext.h"
#include "DeviceCommands.h"
#include "DownloadSteps.h"
#include "LinkedImage.h"
#include "download/CardDownload.h"
#include "download/CardFileCheck.h"
#include "download/CardImage.h"
#include "download/CardReading.h"
#include "download/DownloadNames.h"
#include "download/UserFileIdentity.h"

#include "app/data/cardfiles/DayEntrySearch.h"

#include "platform/clock/Clock.h"
#include "platform/files/KeptCopy.h"
#include "platform/files/WholeFile.h"
#include "platform/text/TypedFormat.h"

#include <QFileInfo>

namespace tidewire {

namespace {

// Nothing for a whole card file, a file that is no card file of this layout, or one that cannot be read; a file of
// this device whose open tells damage or a cut is damaged too, unless an earlier repair already kept everything it
// could (it holds two records of one date, as the repair keeps them), and so is a file that holds whole night entries
// the open does not read (it refuses the file or reads no night).
std::optional<CardDamage> FindDamage(const QString& path, const CardReading& reading,
                                     std::span<const uint8_t, 512> deviceSector)
{
    const std::optional<std::vector<uint8_t>> read = platform::readWholeFile(path);
    if (!read)
        return std::nullopt;
    const std::span<const uint8_t> bytes(*read);
    const std::optional<CardDamage> damage = FindCardDamage(bytes);
    if (damage)
        return damage;
    if (reading.missing.Any() && !RepairedAsFarAsItCan(path, bytes, deviceSector))
        return CardDamage{reading.serial.has_value()};
    if ((!reading.opened || reading.nights.empty()) && !VelkData::FindDayEntries(bytes).entries.empty()) {
        const std::optional<UserFileBlocks> blocks = ReadUserFileBlocks(path);
        return CardDamage{reading.serial.has_value() || (blocks && blocks->device)};
    }
    return std::nullopt;
}

class CardRun
{
public:
    CardRun(CommandContext& context, DeviceCommands& commands)
        : m_context(context),
          m_commands(commands),
          m_end(commands),
          m_image(context, commands)
    {
    }

    void Download();

private:
    // The card file's path for the device record just read; none after a failed read (with its message).
    std::optional<QString> ReadDevicePath(Sector& device);
    // `keptPath`: where a repair keeps the damaged file, or a new file the one it replaces.
    void Write(CardTarget target, const QString& keptPath = {});
    void AskNewFile();
    // Asks whether to replace the card file of another device at path with a new one (that file kept under a
    // name of its own), and does so when the user agrees.
    void AskReplace(const QString& path);
    // Asks whether to repair the damaged card file at path with the device's data (the damaged file kept under a
    // name of its own), and does so when the user agrees.
    void AskRepair(const QString& path);

    CommandContext& m_context;
    DeviceCommands& m_commands;
    SessionEnd m_end;
    LinkedImage<CCardImage> m_image;
};

std::optional<QString> CardRun::ReadDevicePath(Sector& device)
{
    DeviceRecord record;
    if (!m_commands.ReadCardDeviceRecord(record, device))
        return std::nullopt;
    const std::optional<QString> path =
        CardFilePath(UserFileFolder(m_context, ReadSystemSettings(m_context)), DeviceSerial(device));
    if (!path)
        m_context.Message("DownloadErr", "pTip");
    return path;
}

void CardRun::Download()
{
    if (!StartSession(m_context, m_commands, m_end, SessionStart{"DownloadErr", "pTip", {}, false}))
        return;
    DeviceRecord record;
    Sector device;
    if (!m_commands.ReadCardDeviceRecord(record, device)) {
        m_context.Message("CallNomachineInfo", "pTip");
        return;
    }
    const SystemSettings settings = ReadSystemSettings(m_context);
    const std::optional<QString> path = CardFilePath(UserFileFolder(m_context, settings), DeviceSerial(device));
    if (!path) {
        m_context.Message("DownloadErr", "pTip");
        return;
    }
    if (!QFileInfo::exists(*path)) {
        AskNewFile();
        return;
    }
    if (const std::optional<QString> openFile = OpenUserFile(settings); openFile && SameFile(*openFile, *path)) {
        if (AskOk(m_context, m_context.Text("FileOpend"), "")) {
            m_end.Now();
            SendShowHome(m_context);
        }
        return;
    }
    // The file as the open reads it: a file the open reads as this device's, also where its header is damaged, is
    // this device's; damaged where the open says it is damaged or cut short.
    const CardReading reading = ReadCardFile(*path);
    const bool sameDevice = IsSameCardDevice(reading, *path, DeviceSerial(device));
    const std::optional<CardDamage> damage = FindDamage(*path, reading, device);
    // A damaged card file of this device, or one that no longer says whose it is, under the device's name.
    if (damage && (sameDevice || !damage->identified)) {
        AskRepair(*path);
        return;
    }
    if (!sameDevice) {
        AskReplace(*path);
        return;
    }
    if (AskOk(m_context, platform::FormatText(m_context.Text("IsUpdateFileNew"), {*path}), "pTip"))
        Write(CardTarget::UpdateFile);
}

void CardRun::AskNewFile()
{
    if (AskOk(m_context, m_context.Text("CreateUserFile"), "Ptip"))
        Write(CardTarget::NewFile);
}

void CardRun::AskReplace(const QString& path)
{
    const QString kept = platform::keptCopyPath(path, platform::CurrentDateTime());
    if (AskOk(m_context, platform::FormatText(m_context.Text("ReplaceDataFile"), {path, kept}), "pTip"))
        Write(CardTarget::NewFile, kept);
}

void CardRun::AskRepair(const QString& path)
{
    const QString kept = platform::keptCopyPath(path, platform::CurrentDateTime());
    if (AskOk(m_context, platform::FormatText(m_context.Text("IsUpdateDamagedFile"), {path, kept}), "pTip",
              platform::MessageIcon::Warning))
        Write(CardTarget::RepairFile, kept);
}

void CardRun::Write(CardTarget target, const QString& keptPath)
{
    Sector device;
    const std::optional<QString> path = ReadDevicePath(device);
    if (!path)
        return;
    if (target != CardTarget::NewFile && !QFileInfo::exists(*path))
        return;
    // A file that a new one replaces is the user's: it is kept under a name of its own that no later download
    // replaces, as a damaged one is (also one that turned up after the question that found none).
    const QString kept = keptPath.isEmpty() && target == CardTarget::NewFile && QFileInfo::exists(*path)
                             ? platform::keptCopyPath(*path, platform::CurrentDateTime())
                             : keptPath;
    DownloadPromptBoxes prompts(m_context);
    const DownloadResult result = DownloadToCard(*m_image, device, *path, target, prompts, kept);
    // An update that would leave a night out, or whose device shows a night's date in the file damaged, is a damaged
    // file: it is repaired instead, once the user agrees.
    const bool damaged =
        result.failure == DownloadFailure::LeavesNights || result.failure == DownloadFailure::DamagedDate;
    if (damaged && target == CardTarget::UpdateFile) {
        AskRepair(*path);
        return;
    }
    // A failure, or saved days whose detail could not be read.
    ShowDownloadFailure(m_context, result);
    if (!result.ok())
        return;
    m_end.Now();
    SendOpenRequest(m_context, *path);
}

}  // namespace

void DownloadCard(CommandContext& context, DeviceCommands& commands)
{
    CardRun(context, commands).Download();
}

}  // namespace tidewire
