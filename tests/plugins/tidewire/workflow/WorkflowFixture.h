#pragma once
// What the download workflow tests share: the simulated device on a pseudo-terminal with the real broker,
// serial object and settings database, an injected link clock, message boxes answered by their key (the
// test language's texts start with their key) and recorded, the plug-in's dialogs answered through the
// modal seam, and a main frame that records the requests it gets together with the file's days at that
// moment.
#include "CommandContext.h"
#include "DeviceCommands.h"
#include "PluginUi.h"
#include "patient/PatientDialogs.h"
#include "tests/plugins/tidewire/TidewireTestLanguage.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/devicesim/DeviceSim.h"

#include "FrameRequest.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/messaging/MessageTarget.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace workflowtests {

inline LanguageMap WorkflowLanguage()
{
    LanguageMap table = TidewireTestLanguage();
    for (const char* key :
         {"CallNoRegisterInfo", "CallNomachineInfo", "CreateUserFile", "DoNewFile", "DownloadRaw", "FileOpend",
          "NoInfoGoon", "NotOpenFileTip", "OpenComFail", "OpenFile", "Ptip", "RawTitle", "SystemError",
          "linkDeviceCreate", "Man", "Women", "WriteLosesNights", "RepairNotWhole"})
        table[key] = QString::fromLatin1(key);
    table["IsUpdateFile"] = QStringLiteral("IsUpdateFile %s %s");
    table["IsUpdateDamagedFile"] = QStringLiteral("IsUpdateDamagedFile %s %s");
    table["UpgradeKept"] = QStringLiteral("UpgradeKept %s");
    table["IsUpdateFileNew"] = QStringLiteral("IsUpdateFileNew %s");
    table["DeviceIdDiffrent"] = QStringLiteral("DeviceIdDiffrent %s %s");
    table["TotalRecord"] = QStringLiteral("TotalRecord %d");
    table["UpdateRecord"] = QStringLiteral("UpdateRecord %d");
    table["ReplaceArchive"] = QStringLiteral("ReplaceArchive %s %s");
    table["ReplaceDataFile"] = QStringLiteral("ReplaceDataFile %s %s");
    table["PathIsFolder"] = QStringLiteral("PathIsFolder %s");
    table["RepairLeftNightsOut"] = QStringLiteral("RepairLeftNightsOut %s");
    return table;
}

// The little-endian word at `at` of a file's bytes.
inline uint32_t Le32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// What the main frame got: the request and, for an open request, the days its file held then.
struct FrameCall
{
    uint32_t message = 0;
    uintptr_t wParam = 0;
    _FrameRequest request;
    int daysAtRequest = -1;
};

class MainFrameSpy : public QWidget, public platform::MessageTarget
{
public:
    MainFrameSpy() : platform::MessageTarget(this) {}
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    std::vector<FrameCall> calls;
    std::function<void()> onOpenRequest;  // what the program does after opening the file (its follow-ups)
};

// Days of the user file at `path` as the program's own readers see them; -1 when it does not open.
int DaysInFile(const QString& path);

class WorkflowTest : public testing::Test
{
protected:
    void Start(devicesim::DeviceState state);
    void TearDown() override;
    // The program settings the workflow reads: whether a file is open, and which.
    void SetOpenFile(bool open, const QString& file = {});

    // The keys of the message boxes shown so far (the first word of each text).
    std::vector<std::string> Boxes() const;
    const std::vector<QString>& BoxTexts() const { return m_boxTexts; }  // their whole texts
    std::vector<std::string> Files() const;  // the names in the data folder, sorted
    QString DataFolder() const;

    testsupport::ScratchHome home;
    std::unique_ptr<devicesim::DeviceSim> sim;
    std::map<std::string, int> answers;  // a box's key -> its answer (OK, or Yes, when not listed)
    // The dialogs: the register form fills in this name (none cancels it); the two choice dialogs take these.
    std::optional<QString> registerName = QStringLiteral("Ana Lee");
    std::optional<int> identityChoice = 1;  // none cancels
    std::optional<int> recordChoice = 0;
    std::vector<std::string> dialogsShown;
    MainFrameSpy frame;
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock clock{std::chrono::seconds(1)};  // a silent wait ends after one read of the port
    tidewire::LanguageSnapshot language = std::make_shared<const LanguageMap>(WorkflowLanguage());
    tidewire::CommandContext context{{}, language, ui, {}, clock, port};
    tidewire::DeviceServices& services = context.services;
    tidewire::DeviceCommands commands{context};
    tidewire::patient::PatientDialogs dialogs{ui, language};

private:
    int AnswerDialog(QDialog& dialog);
    std::vector<std::string> m_boxes;
    std::vector<QString> m_boxTexts;
    platform::ScopedMessageBoxAnswerer m_messages{[this](const platform::MessageBoxRequest& request) {
        const std::string key = request.text.section(QLatin1Char(' '), 0, 0).toStdString();
        m_boxes.push_back(key);
        m_boxTexts.push_back(request.text);
        const auto answer = answers.find(key);
        if (answer != answers.end())
            return answer->second;
        return request.buttons == platform::MessageButtons::YesNo ? platform::IDYES : platform::IDOK;
    }};
    platform::ScopedModalDialogAnswerer m_dialogs{[this](QDialog& dialog) { return AnswerDialog(dialog); }};
};

}  // namespace workflowtests
