#include "app/shell/QuillonPlatformApp.h"

#include "app/shell/AboutDlg.h"
#include "app/shell/MainFrame.h"
#include "app/shell/StringTable.h"
#include "app/views/daily/CDailyChart.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Long enough for the window's first paint to come first.
constexpr int kFontPreloadDelayMs = 300;

}  // namespace

CQuillonPlatformApp::CQuillonPlatformApp(std::string hostLibrary) : m_hostLibrary(std::move(hostLibrary)) {}

CQuillonPlatformApp::~CQuillonPlatformApp() = default;

bool CQuillonPlatformApp::InitInstance(const QStringList& arguments)
{
    // The profile lives under this organisation name; the program's own title comes from the string table.
    // No display name is set: the window system would append it to every window's title, and each window
    // shows its own title alone. The display name then is the application name.
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(LoadStringResource(AFX_IDS_APP_TITLE));

    // A document named on the command line holds nothing: data is opened only through the frame's requests.
    Q_UNUSED(arguments);

    auto frame = std::make_unique<CMainFrame>(m_hostLibrary);
    if (!frame->OnCreate())
        return false;
    frame->InitialUpdateFrame();
    m_mainFrame = std::move(frame);

    m_mainFrame->showMaximized();
    m_mainFrame->OnSwitchView(VIEW_HOME);
    // Once the window is up, the chart pages' fonts are loaded while the program waits for the user.
    QTimer::singleShot(kFontPreloadDelayMs, [] { CDailyChart::PreloadScreenFonts(); });
    return true;
}

void CQuillonPlatformApp::OnAppAbout()
{
    CAboutDlg about(m_mainFrame.get());
    about.exec();
}
