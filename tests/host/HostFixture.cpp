/*
 * Builds the program folder that the host's start-up reads. The constructor writes English and
 * German language files, a system menu, a plug-in list and a hide list into a temporary folder. It
 * then points QUILLON_PROBE_LOG at a file there and makes that folder the program folder. Start
 * creates and initializes the app and must come after any WriteProgramFile replacements; the frame
 * helpers need Start to have set m_frame. The remaining helpers read the probe log, rewrite the
 * settings row, and look up the frame's actions and menus.
 */
#include "HostFixture.h"

#include "DBClass.h"
#include "platform/folders/Folders.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstdlib>

// Holds the keys that the system menu fixture's popups and items, and the probe plug-ins' tags and
// items, look up. The texts, format markers included, are literal.
const QByteArray kEnglishFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Text key="OpenFileName">File name</Text>
  <Text key="OpenFileDate">Date</Text>
  <Text key="Setting">Settings</Text>
  <Text key="Option">Options</Text>
  <Text key="Language">Language</Text>
  <Text key="SettingWaveView">Wave settings</Text>
  <Text key="wavePrintSet">Page set-up</Text>
  <Text key="LangEnglish">English</Text>
  <Text key="LangGerman">Deutsch</Text>
  <Text key="LangSpanish">Espanol</Text>
  <Text key="probeA">Probe A</Text>
  <Text key="ProbeOpen">Open probe</Text>
  <Text key="ProbeSend">Send probe</Text>
  <Text key="probeB">Probe B</Text>
  <Text key="ProbeFirst">First</Text>
  <Text key="ProbeHidden">Hidden</Text>
  <Text key="ProbeLast">Last</Text>
  <Text key="logcontent5">%s ran %s %d%n%s%%</Text>
  <Text key="hPa">hPa</Text>
  <Text key="cmH20">cmH2O</Text>
  <Text key="SystemFont">DejaVu Sans</Text>
  <Text key="WaveSetting">Curves of the host</Text>
</Language>
)";

// "Setting" is missing: its caption stays as it was.
const QByteArray kGermanFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Text key="OpenFileName">Dateiname</Text>
  <Text key="OpenFileDate">Datum</Text>
  <Text key="Option">Optionen</Text>
  <Text key="Language">Sprache</Text>
  <Text key="SettingWaveView">Kurven</Text>
  <Text key="wavePrintSet">Seite einrichten</Text>
  <Text key="ProbeOpen">Sonde offen</Text>
  <Text key="ProbeFirst">Erste</Text>
  <Text key="probeB">Sonde B</Text>
  <Text key="cmH20">cmWS</Text>
</Language>
)";

// Item 57606 sits in both Setting and Option, so two actions carry that id. Language is nested
// under Option. Two items have no MSGID: Separator, and LangNone inside the nested popup.
const QByteArray kSystemMenuFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<SystemMenu><Menu>
  <Popup name="Setting">
    <Item MSGID="57610" name="SettingWaveView"/>
    <Item name="Separator"/>
    <Item MSGID="57606" name="wavePrintSet"/>
  </Popup>
  <Popup name="Option">
    <Item MSGID="57606" name="wavePrintSet"/>
  </Popup>
  <Popup name="Language" parent="Option">
    <Item MSGID="50502" name="LangEnglish"/>
    <Item MSGID="50505" name="LangGerman"/>
    <Item MSGID="50506" name="LangSpanish"/>
    <Item name="LangNone"/>
  </Popup>
</Menu></SystemMenu>
)";

// A library that is not there, one that does not load, then the two test plug-ins.
QByteArray PluginListFixture()
{
    // The first library is given by bare name only. The other three are full paths beside the test
    // program, built by ProbeLibrary.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Plugins>\n"
           "  <Plugin><Library>libProbeMissing.so</Library><Note>gone</Note></Plugin>\n"
           "  <Plugin><Library>" + ProbeLibrary("libProbeBroken.so") + "</Library><Note>broken</Note></Plugin>\n"
           "  <Plugin><Library>" + ProbeLibrary("libProbeA.so") + "</Library><Note>a</Note></Plugin>\n"
           "  <Plugin><Library>" + ProbeLibrary("libProbeB.so") + "</Library><Note>b</Note></Plugin>\n"
           "</Plugins>\n";
}

QByteArray ProbeLibrary(const char* name)
{
    // Encoded as UTF-8 so the path can be pasted into the XML bytes of the plug-in list.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)).toUtf8();
}

HostFixture::HostFixture()
{
    WriteProgramFile(QStringLiteral("Language/english.la"), kEnglishFixture);
    WriteProgramFile(QStringLiteral("Language/Deutsch.la"), kGermanFixture);
    WriteProgramFile(QStringLiteral("Config/SystemMenu.xml"), kSystemMenuFixture);
    WriteProgramFile(QStringLiteral("Config/Plugin.xml"), PluginListFixture());
    // A minimal hide list naming one entry, "Download", in its first list.
    WriteProgramFile(QStringLiteral("Config/HideMenu.xml"), "<H><M><L><E name=\"Download\"/></L></M></H>");
    // Set before Start so the plug-ins loaded then log into this folder. The overwrite flag
    // replaces the value left by an earlier fixture.
    setenv("QUILLON_PROBE_LOG", ProbeLogPath().toLocal8Bit().constData(), 1);
    platform::overrideProgramFolder(m_program.path());
}

HostFixture::~HostFixture()
{
    // The app is destroyed first, so its plug-ins are released while the program folder override
    // and the log variable still hold.
    m_app.reset();
    platform::overrideProgramFolder(std::nullopt);
    unsetenv("QUILLON_PROBE_LOG");
}

void HostFixture::WriteProgramFile(const QString& relativePath, const QByteArray& content) const
{
    const QString path = m_program.filePath(relativePath);
    // Creates Language or Config as needed. A failed ASSERT returns from this void function
    // without writing.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void HostFixture::Start()
{
    // The host by its full path: the program folder is the test's own, without the libraries.
    m_app = std::make_unique<CQuillonPlatformApp>(ProbeLibrary("libHubspan.so").toStdString());
    // Empty arguments. A failed ASSERT returns before m_frame is set, leaving it null.
    ASSERT_TRUE(m_app->InitInstance({}));
    m_frame = m_app->MainFrame();
    ASSERT_TRUE(m_frame->IsHostBound());
}

void HostFixture::UpdateSettings(const std::function<void(SystemSettings&)>& change) const
{
    DBClass* db = nullptr;
    // The settings row is read, changed by the caller's function, and written back whole. If the
    // object cannot be made, the method returns with nothing to free.
    CreateDBObject(&db);
    ASSERT_NE(db, nullptr);
    SystemSettings settings;
    db->GetSystemSettings(&settings);
    change(settings);
    EXPECT_TRUE(db->SetSystemSettings(settings));
    FreeDBObject(db);
}

std::vector<std::string> HostFixture::ProbeLog() const
{
    std::vector<std::string> lines;
    QFile file(ProbeLogPath());
    // Before anything has logged there is no file, which gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // Empty pieces, such as the one after the final newline, are dropped.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    return lines;
}

std::vector<std::string> HostFixture::ProbeLogSinceCreation() const
{
    std::vector<std::string> lines = ProbeLog();
    // If no line ends in ":CreateObject", first is end and every line is erased, giving an empty
    // list.
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.ends_with(":CreateObject"); });
    lines.erase(lines.begin(), first);
    return lines;
}

void HostFixture::ClearProbeLog() const
{
    // Plug-ins reopen the log with O_CREAT on their next call, so logging continues into a new
    // file.
    QFile::remove(ProbeLogPath());
}

std::vector<QAction*> HostFixture::ActionsWithId(int commandId) const
{
    std::vector<QAction*> found;
    for (QAction* action : m_frame->findChildren<QAction*>())
        if (action->data().toInt() == commandId && !action->menu())
            found.push_back(action);
    return found;
}

QAction* HostFixture::ActionNamed(const QString& objectName) const
{
    // Returns the first descendant action with that object name, or nullptr.
    return m_frame->findChild<QAction*>(objectName);
}

QMenu* HostFixture::TopMenu(int index) const
{
    QMenuBar* bar = qobject_cast<QMenuBar*>(m_frame->menuWidget());
    // Returns nullptr when the frame's menu widget is not a QMenuBar or the index is past the last
    // top menu.
    if (!bar || index >= bar->actions().size())
        return nullptr;
    return bar->actions()[index]->menu();
}

QStringList HostFixture::Captions(const QMenu* menu) const
{
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->menu() ? action->text() + u'>' : action->text());
    return captions;
}
