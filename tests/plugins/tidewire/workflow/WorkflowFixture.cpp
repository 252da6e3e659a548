/*
 * Runs the download workflow tests' fixture: Start brings up the simulated device, binds the
 * services to its port and makes the data folder, and the settings are read and written through
 * the database. Message boxes and the plug-in's dialogs are answered from the fixture's fields and
 * recorded. The main frame spy logs each message and, for an open request, counts the file's days
 * before running its follow-up.
 */
#include "WorkflowFixture.h"

#include "patient/RegisterForm.h"

#include "app/data/archive/ArchiveReader.h"
#include "app/data/cardfiles/VelkUsrFile.h"

#include "DBClass.h"
#include "IRelaymint.h"
#include "Serial.h"
#include "tests/plugins/tidewire/SimulatedDevice.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace workflowtests {

namespace {

void Click(QDialog& dialog, int id)
{
    // Buttons are found by an object name equal to their numeric id; a missing one is passed over.
    if (auto* button = dialog.findChild<QAbstractButton*>(QString::number(id)))
        button->click();
}

}  // namespace

intptr_t MainFrameSpy::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    FrameCall call;
    call.message = message;
    call.wParam = wParam;
    if (message == WM_FRAME_REQUEST) {
        // lParam is read as a _FrameRequest and copied. Its days are counted before onOpenRequest
        // runs, so they show the file as it stood at the request.
        call.request = *reinterpret_cast<const _FrameRequest*>(lParam);
        call.daysAtRequest = DaysInFile(call.request.path);
    }
    calls.push_back(call);
    if (message == WM_FRAME_REQUEST && onOpenRequest)
        onOpenRequest();
    return 0;
}

// Tries the archive reader over a window of every date first, then the card reader.
int DaysInFile(const QString& path)
{
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    Archive::ArchiveDayModel days;
    if (Archive::OpenArchive(path, options, days, nullptr).ok())
        return days.DayCount();
    VelkFile::CVelkUsrFile card;
    if (card.Open(path))
        return static_cast<int>(card.Days().size());
    return -1;
}

// Each ASSERT_TRUE returns from Start on failure, so the services are bound only once the
// simulated device is running.
void WorkflowTest::Start(devicesim::DeviceState state)
{
    sim = std::make_unique<devicesim::DeviceSim>(std::move(state));
    ASSERT_TRUE(sim->isRunning());
    ui.SetMainFrame(&frame);
    ASSERT_TRUE(UseSimulatedDevice(services, sim->path(), 1));
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
}

void WorkflowTest::TearDown()
{
    if (services.serial)
        services.serial->Close();
}

// Read, change, write back, so the other settings keep their values.
void WorkflowTest::SetOpenFile(bool open, const QString& file)
{
    SystemSettings settings;
    ASSERT_TRUE(services.db->GetSystemSettings(&settings));
    settings.isOpenedFile = open ? 1 : 0;
    settings.tempFile = file;
    ASSERT_TRUE(services.db->SetSystemSettings(settings));
}

QString WorkflowTest::DataFolder() const
{
    SystemSettings settings;
    services.db->GetSystemSettings(&settings);
    return settings.dirpath;
}

std::vector<std::string> WorkflowTest::Boxes() const
{
    return m_boxes;
}

std::vector<std::string> WorkflowTest::Files() const
{
    std::vector<std::string> names;
    for (const QString& name : QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

int WorkflowTest::AnswerDialog(QDialog& dialog)
{
    using namespace tidewire::patient;
    // With no registerName the form is rejected without being filled or clicked.
    if (auto* form = dynamic_cast<CRegisterUserInfo*>(&dialog)) {
        dialogsShown.push_back("Register");
        if (!registerName)
            return QDialog::Rejected;
        form->findChild<QLineEdit*>(QString::number(IDC_REG_NAME))->setText(*registerName);
        Click(dialog, IDC_REG_OK);
        return dialog.result();
    }
    const bool identity = dynamic_cast<CInfoDiffirent*>(&dialog) != nullptr;
    dialogsShown.push_back(identity ? "InfoDifferent" : "UpdateUserInfo");
    const std::optional<int> choice = identity ? identityChoice : recordChoice;
    if (!choice)
        return QDialog::Rejected;
    // An identity choice must be 0 to 3 and picks one of these ids (3 gives 4020); a record choice
    // n clicks 4011 + n. Button 4003 is clicked next, and the dialog's result is returned.
    constexpr int kIdentityButtons[] = {4011, 4012, 4013, 4020};
    Click(dialog, identity ? kIdentityButtons[*choice] : 4011 + *choice);
    Click(dialog, 4003);
    return dialog.result();
}

}  // namespace workflowtests
