// "OpenArchive" through the real plug-in loaded at run time, with a fresh settings database: the dialog
// starts in the data folder, and the chosen file reaches the main frame as an open request.
#include "ArchiveFolderFixture.h"
#include "tests/plugins/tidewire/MessageRecorder.h"

#include "tests/support/PluginTestHost.h"
#include "tests/support/ScratchHome.h"

#include "FrameRequest.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/messaging/MessageTarget.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace openarchivetests;

// Stands in for the main frame. Each WM_FRAME_REQUEST carries a _FrameRequest pointer in lParam,
// and the spy copies the pointed-to request into requests so the test can read it after Run
// returns. Other messages are ignored, and every message is answered with 0.
class MainFrameSpy : public QWidget, public platform::MessageTarget
{
public:
    MainFrameSpy() : platform::MessageTarget(this) {}

    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t lParam) override
    {
        if (message == WM_FRAME_REQUEST)
            requests.push_back(*reinterpret_cast<_FrameRequest*>(lParam));
        return 0;
    }

    std::vector<_FrameRequest> requests;
};

// Maps each key the command reads to its own text, so any text that is shown or compared names the
// key it came from.
LanguageMap KeyLanguage()
{
    LanguageMap table;
    for (const char* key : {"OpenArchive", "NewOpenFolder", "NewSelectFileToOpen", "NoFunction"})
        table[key] = QString::fromLatin1(key);
    return table;
}

TEST(OpenArchivePluginTest, ChosenFileReachesTheMainFramesOpenRequest)
{
    testsupport::ScratchHome home;
    // The data folder that a fresh settings database names.
    const QString folder = home.dataFolder() + QStringLiteral("Files/");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteArchive(folder + QStringLiteral("anna.usr"), "Anna Berg", "SN-0001");

    testsupport::PluginTestHost host("libTidewire.so", KeyLanguage());
    ASSERT_TRUE(host.isLoaded()) << host.error();

    MessageRecorder messages;
    MainFrameSpy frame;
    // Both parameters name the spy, and the test then expects exactly one open request to reach
    // it.
    host.plugin()->SetParent(&frame, &frame);
    QString startFolder;
    // Answers the modal dialog that Run opens, so it has to be installed before Run. It waits for
    // the listing to load, keeps the folder the combo box starts on, selects the first table row
    // (the one archive written above) and clicks the button. It returns the dialog's result to the
    // modal run.
    platform::ScopedModalDialogAnswerer answerer([&](QDialog& dialog) {
        EXPECT_TRUE(WaitLoaded(dialog));
        startFolder = dialog.findChild<QComboBox*>(QStringLiteral("4088"))->currentText();
        dialog.findChild<QTableWidget*>(QStringLiteral("4091"))->selectRow(0);
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
        return dialog.result();
    });
    host.Run("OpenArchive");

    // No message box is expected; on failure the first recorded text is printed.
    EXPECT_TRUE(messages.texts().empty()) << (messages.texts().empty() ? std::string() : messages.texts().front().toStdString());
    EXPECT_EQ(startFolder.toStdString(), folder.toStdString());
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].code, FRAME_REQ_OPEN_FILE);
    EXPECT_EQ(frame.requests[0].path, folder + QStringLiteral("anna.usr"));
    EXPECT_EQ(frame.requests[0].followUp, 1);
    host.Shutdown();
}

}  // namespace
