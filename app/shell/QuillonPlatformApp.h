#pragma once
// The application object: starts the program on the running QApplication and owns the main frame.
#include "app/shell/HostBinding.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>

class CMainFrame;

inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;

class CQuillonPlatformApp : public QObject
{
public:
    // `hostLibrary` names the plug-in host library that the main frame binds.
    explicit CQuillonPlatformApp(std::string hostLibrary = kHostLibrary);
    ~CQuillonPlatformApp() override;

    // Starts the program: names, the main frame with its home view, shown maximised. `arguments` is the
    // command line without the program name; a file named there opens no data. False: the program ends.
    bool InitInstance(const QStringList& arguments);

    // The modal about box.
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_mainFrame.get(); }

private:
    std::string m_hostLibrary;
    std::unique_ptr<CMainFrame> m_mainFrame;
};
