/*
 * Implements the e-mail plug-in object the host drives through IKernelPluginLayer: it reports its
 * name, menu and toolbar layout and item names in the current language, and runs its two commands.
 * Construction takes the system and database objects from a process-wide broker, and creates and
 * later frees its own system object when none is handed out. Sending reads the mail-client choice
 * from EmailProfile, asks with CEmailSelectDlg when no default is stored, and opens either a
 * mailto: URL or the built-in sender dialog.
 */
#include "plugins/email/core/CEmailCore.h"

#include "Hearthkit.h"
#include "IRelaymint.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/UrlOpener.h"
#include "platform/guard/CommandGuard.h"
#include "plugins/email/core/CEmailSelectDlg.h"
#include "plugins/email/core/EmailProfile.h"
#include "plugins/email/core/EmailToolbarImage.h"
#include "plugins/email/core/LanguageText.h"
#include "plugins/email/dialog/CEmail2Dlg.h"

#include <QImage>
#include <QUrl>

namespace email {
namespace {

constexpr const char* kSendItem = "EmailOneName";
constexpr const char* kSettingItem = "EmailSetting";

// Brokers live as long as the process and are never freed: the library asks for one and keeps it.
IRelaymint* ProcessBroker()
{
    // Created on first use, once per process; it may stay null when CreateInstanceObject gives
    // nothing, which the constructor tolerates.
    static IRelaymint* broker = [] {
        IRelaymint* made = nullptr;
        CreateInstanceObject(&made);
        return made;
    }();
    return broker;
}

}  // namespace

CEmailCore::CEmailCore() : m_broker(ProcessBroker())
{
    if (m_broker) {
        m_broker->GetSystemObject(&m_system);
        m_broker->GetDBObject(&m_db);
    }
    // m_ownSystem is set only here, so the destructor frees only an object this instance created.
    if (!m_system) {
        CreateSystemObject(&m_ownSystem);
        m_system = m_ownSystem;
    }
}

CEmailCore::~CEmailCore()
{
    if (m_ownSystem)
        FreeSystemObject(m_ownSystem);
}

_ItemName CEmailCore::GetInfo()
{
    return {"Email", LanguageText(m_language, "Email")};
}

void CEmailCore::GetMenuInfo(_PluginMenuInfo* info)
{
    if (!info)
        return;
    // Both items appear in the menus; only the first has a toolbar button, drawn by GetBitmap.
    info->inMenu[0] = true;
    info->inMenu[1] = true;
    info->onToolbar[0] = true;
    info->onToolbar[1] = false;
    info->itemCount = 2;
    info->toolbarButtonCount = 1;
    info->popupName = kPluginPopupOption;
}

_ItemName CEmailCore::GetItem(int index)
{
    if (index == 0)
        return {kSendItem, LanguageText(m_language, kSendItem)};
    if (index == 1)
        return {kSettingItem, LanguageText(m_language, kSettingItem)};
    return {};
}

void CEmailCore::Execute(std::string itemName)
{
    const auto tellUser = [this] {
        platform::MessageBoxRequest failure;
        failure.owner = m_parent;
        failure.text = LanguageText(m_language, "CommandFailed");
        failure.icon = platform::MessageIcon::Warning;
        platform::ShowMessageBox(failure);
    };
    // Item names other than the two known ones do nothing; tellUser is handed to RunGuarded
    // together with the command.
    platform::RunGuarded(itemName, [&] {
        if (itemName == kSendItem) {
            SendEmail();
        } else if (itemName == kSettingItem) {
            CEmailSelectDlg choice(m_language, EmailProfile(m_system ? m_system->GetUserDataFolder() : QString()), m_parent);
            choice.exec();
        }
    }, tellUser);
}

void CEmailCore::SendEmail()
{
    const EmailProfile profile(m_system ? m_system->GetUserDataFolder() : QString());
    int client = profile.client();
    // Asks only when no default is stored; Cancel ends the command without sending.
    if (profile.hasDefault() == 0) {
        CEmailSelectDlg choice(m_language, profile, m_parent);
        if (choice.exec() != QDialog::Accepted)
            return;
        client = choice.chosenClient();
    }
    // If the system client cannot be opened, the user is told and the built-in sender opens
    // instead; any other client value goes straight there.
    if (client == kClientSystem) {
        if (platform::OpenUrl(QUrl(QStringLiteral("mailto:"))))
            return;
        platform::MessageBoxRequest failure;
        failure.owner = m_parent;
        failure.text = LanguageText(m_language, "EmailClientFailure");
        platform::ShowMessageBox(failure);
    }
    OpenSendDialog();
}

void CEmailCore::OpenSendDialog()
{
    // CEmail2Dlg dereferences the system object, so there is nothing to open without one.
    if (!m_system)
        return;
    CEmail2Dlg sender(m_language, m_system, m_parent);
    sender.exec();
}

void CEmailCore::GetBitmap(QImage* strip)
{
    if (strip)
        *strip = EmailToolbarImage();
}

void CEmailCore::Reserved(void*) {}

void CEmailCore::Uninitialize() {}

void CEmailCore::SetLanguage(LanguageMap* table)
{
    // Copies the table, skipping a copy onto itself.
    if (table && table != &m_language)
        m_language = *table;
}

void CEmailCore::SetParent(QWidget* mainFrame, QPaintDevice* dc)
{
    m_parent = mainFrame;
    m_dc = dc;
}

void CEmailCore::Initialize(QString*) {}

}  // namespace email
