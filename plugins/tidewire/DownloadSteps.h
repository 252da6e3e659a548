#pragma once
// The steps both device families' downloads share: the start of a session (connect, open the port, the fast
// rate for the first family, the clock check), its end on every way out, the questions and notices of a
// download, the message for a failed one, and the open request that shows the finished file in the program.
#include "DeviceCommands.h"
#include "download/DownloadOutcome.h"
#include "download/ReadProgress.h"

#include "app/data/sourcehost/IProgress.h"

#include "platform/dialogs/MessageBox.h"

#include "SystemSettings.h"

#include <QString>

#include <optional>

namespace tidewire {

struct CommandContext;

inline constexpr int kDownloadBaud = 115200;

// What the start does when the port does not open, and whether it moves the device to the fast rate.
struct SessionStart
{
    const char* openFailedKey = "DownloadErr";
    const char* openFailedCaption = "pTip";
    platform::MessageIcon openFailedIcon = platform::MessageIcon::None;
    bool fastRate = true;
};

// Ends the device session (back to the slow rate, port closed) once, when asked or when it goes out of scope.
class SessionEnd
{
public:
    explicit SessionEnd(DeviceCommands& commands) : m_commands(commands) {}
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;
    void Arm() { m_armed = true; }
    // `unsettled`: the session's switch to the fast rate was not understood.
    void Now(const std::optional<UnsettledSwitch>& unsettled = std::nullopt);

private:
    DeviceCommands& m_commands;
    bool m_armed = false;
};

// Connects, opens the port, moves to the fast rate when asked and checks the device clock; false ends the
// run (with its message shown). The session end is armed once the port is open.
bool StartSession(CommandContext& context, DeviceCommands& commands, SessionEnd& end, const SessionStart& how);

// The program settings as stored now (empty ones without a database).
SystemSettings ReadSystemSettings(const CommandContext& context);

// The folder user files go into: the one in the settings, else the user's data folder.
QString UserFileFolder(const CommandContext& context, const SystemSettings& settings);

// The file the program has open, as the settings name it; none while it has no file open (the settings may
// still name the file it had open last).
std::optional<QString> OpenUserFile(const SystemSettings& settings);

// The two names lead to the same file (the texts compared when either does not exist).
bool SameFile(const QString& a, const QString& b);

// Asks the main frame, and waits until it has done so, to open the file (code 2, with its follow-ups); the
// command's device work must be done, as the device is released first.
void SendOpenRequest(const CommandContext& context, const QString& path);

// Asks the main frame, and waits until it has done so, to show its home page.
void SendShowHome(const CommandContext& context);

// The message of a failed download, or of saved days whose detail could not be read, or of a repair that left out
// nights of the damaged file (naming where that file is kept); nothing otherwise.
void ShowDownloadFailure(const CommandContext& context, const DownloadResult& result);

// The notices and the detail question of a download as message boxes on the main frame.
class DownloadPromptBoxes final : public IDownloadPrompts
{
public:
    explicit DownloadPromptBoxes(const CommandContext& context) : m_context(context) {}
    void ShowNewDays(bool newFile, int count) override;
    bool AskForDetail() override;

private:
    const CommandContext& m_context;
};

// The progress of a download's sector reads in the step dialog.
class StepDialogProgress final : public IReadProgress
{
public:
    explicit StepDialogProgress(const CommandContext& context) : m_context(context) {}
    void Show(bool visible) override;
    void Range(int sectors) override;
    void Phase(int phase) override;
    void Position(int sectors) override;

private:
    const CommandContext& m_context;
};

// The progress of reading an archive back in the loading dialog.
class LoadDialogProgress final : public IProgress
{
public:
    explicit LoadDialogProgress(const CommandContext& context) : m_context(context) {}
    void Show() override;
    void SetRange(int steps) override;
    void SetPos(int step) override;
    void Hide() override;

private:
    const CommandContext& m_context;
};

// Where a download's user file should be written stands a folder: says that the path cannot be written, naming
// it ("PathIsFolder"), and gives true; false, and nothing said, for any other path.
bool TellPathIsFolder(const CommandContext& context, const QString& path);

// Yes/No or OK/Cancel questions with the texts of two keys; true for Yes or OK.
bool AskYes(const CommandContext& context, const char* textKey, const char* captionKey,
            platform::MessageIcon icon = platform::MessageIcon::Question);
bool AskOk(const CommandContext& context, const QString& text, const char* captionKey,
           platform::MessageIcon icon = platform::MessageIcon::None);

}  // namespace tidewire
