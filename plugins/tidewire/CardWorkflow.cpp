#include "CardWorkflow.h"

#include "CommandContext.h"
#include "DeviceCommands.h"
#include "DownloadSteps.h"
#include "LinkedImage.h"
#include "download/CardDownload.h"
#include "download/CardFileCheck.h"
#include "download/CardImage.h"
#include "download/DownloadNames.h"

#include "platform/text/TypedFormat.h"

#include <QFileInfo>

#include <filesystem>

namespace tidewire {

namespace {

// The two names lead to the same file (the text compared when either does not exist).
bool SameFile(const QString& a, const QString& b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(a.toStdString(), b.toStdString(), error);
    return error ? a == b : same;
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
    void Write(CardTarget target);
    void AskNewFile();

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
    if (!settings.tempFile.isEmpty() && SameFile(settings.tempFile, *path)) {
        if (AskOk(m_context, m_context.Text("FileOpend"), "")) {
            m_end.Now();
            SendShowHome(m_context);
        }
        return;
    }
    if (!IsSameCardDevice(*path, DeviceSerial(device))) {
        AskNewFile();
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

void CardRun::Write(CardTarget target)
{
    Sector device;
    const std::optional<QString> path = ReadDevicePath(device);
    if (!path)
        return;
    if (target == CardTarget::UpdateFile && !QFileInfo::exists(*path))
        return;
    DownloadPromptBoxes prompts(m_context);
    const DownloadResult result = DownloadToCard(*m_image, device, *path, target, prompts);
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
