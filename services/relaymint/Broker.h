#pragma once
// Our broker: a database and a system-services object of its own, and the serial object that every
// broker of the process shares.
#include "IRelaymint.h"

#include <atomic>

class Broker final : public IRelaymint
{
public:
    Broker();
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    bool CheckReady() override;                            // slot 0
    void SetMode(int mode) override;                       // slot 1
    void Unused() override;                                // slot 2
    int SetLanguage(LanguageMap* languageMap) override;    // slot 3
    void GetDBObject(DBClass** db) override;               // slot 4
    void GetSystemObject(Hearthkit** system) override;     // slot 5
    void GetCoreObject(Serial** serial) override;          // slot 6
    bool GetPortSettings(PortSettings* settings) override; // slot 7
    void SetOwnerWnd(QWidget* ownerWindow) override;       // slot 8

private:
    // Mode, language table and owner window are kept as given; no service of the broker needs them yet.
    DBClass* m_db = nullptr;
    Hearthkit* m_system = nullptr;
    std::atomic<int> m_mode{0};
    std::atomic<LanguageMap*> m_language{nullptr};
    std::atomic<QWidget*> m_owner{nullptr};
};
