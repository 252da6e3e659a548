#pragma once
// The broker that hands the program and the plug-ins their service objects: the settings database, the
// system services, the one serial port object of the process and the stored port settings.
// The operations are declared in slot order; the order is the contract between libraries.
// The broker and the objects it hands out live as long as the process; nobody frees them.
#include "LanguageMap.h"
#include "PortSettings.h"

class DBClass;
class Hearthkit;
class QWidget;
class Serial;

class IRelaymint
{
public:
    virtual bool CheckReady() = 0;                            // slot 0
    virtual void SetMode(int mode) = 0;                       // slot 1
    virtual void Unused() = 0;                                // slot 2: no operation, keeps the places below
    virtual int SetLanguage(LanguageMap* languageMap) = 0;    // slot 3
    virtual void GetDBObject(DBClass** db) = 0;               // slot 4
    virtual void GetSystemObject(Hearthkit** system) = 0;     // slot 5
    virtual void GetCoreObject(Serial** serial) = 0;          // slot 6: the same object on every call
    virtual bool GetPortSettings(PortSettings* settings) = 0; // slot 7: false when the stored row could not be read
    virtual void SetOwnerWnd(QWidget* ownerWindow) = 0;       // slot 8

protected:
    ~IRelaymint() = default;
};

extern "C" {
// Stores a new broker through the pointer unless it is already set.
void CreateInstanceObject(IRelaymint** broker);
}
