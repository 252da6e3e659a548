#pragma once
// The e-mail plug-in object: two commands, "EmailOneName" (send an e-mail through the system's mail client or
// the built-in sender, as the user chose) and "EmailSetting" (choose the mail client).
#include "IKernelPluginLayer.h"
#include "LanguageMap.h"

class DBClass;
class Hearthkit;
class IRelaymint;

namespace email {

class CEmailCore final : public IKernelPluginLayer
{
public:
    CEmailCore();
    ~CEmailCore();
    CEmailCore(const CEmailCore&) = delete;
    CEmailCore& operator=(const CEmailCore&) = delete;

    _ItemName GetInfo() override;
    void GetMenuInfo(_PluginMenuInfo* info) override;
    _ItemName GetItem(int index) override;
    void Execute(std::string itemName) override;
    void GetBitmap(QImage* strip) override;
    void Reserved(void* unused) override;
    void Uninitialize() override;
    void SetLanguage(LanguageMap* table) override;
    void SetParent(QWidget* mainFrame, QPaintDevice* dc) override;
    void Initialize(QString* splashLine) override;

private:
    void SendEmail();
    void OpenSendDialog();

    LanguageMap m_language;
    QWidget* m_parent = nullptr;
    QPaintDevice* m_dc = nullptr;  // kept, never drawn on
    Hearthkit* m_system = nullptr;
    IRelaymint* m_broker = nullptr;
    DBClass* m_db = nullptr;       // obtained as the other plug-ins do; this one has no use for it
    Hearthkit* m_ownSystem = nullptr;  // made here when the broker cannot hand one out
};

}  // namespace email
