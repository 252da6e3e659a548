#pragma once
// The plug-in contract. Every feature library that the host loads exports CreateObject and FreeObject
// and hands out one object implementing IKernelPluginLayer. Host and plug-ins are built apart, so the
// order of the operations below and the record layouts are the contract: never reorder them.
//
// The host calls, on the user-interface thread:
//  1. at start-up: CreateObject, Initialize, SetLanguage, SetParent, GetInfo, GetMenuInfo, GetBitmap,
//     then GetItem for 0 .. itemCount - 1;
//  2. for each command: SetLanguage (the current table), then Execute with the item's name;
//  3. at shut-down: Uninitialize, then FreeObject; libraries are unloaded after every object is freed.
#include "LanguageMap.h"

#include <QString>

#include <string>

class QImage;
class QPaintDevice;
class QWidget;

inline constexpr int kMaxPluginItems = 10;

// A name (the command name, also the language key of the caption) and its caption at that moment.
// The caption is a copy taken from the plug-in's language table; a default record has both empty.
struct _ItemName
{
    std::string name;
    QString caption;
};

// What a plug-in wants on the menu and the toolbar. The host constructs it with every flag false, both
// counts 0 and popupName empty; the plug-in sets only what it needs.
struct _PluginMenuInfo
{
    bool inMenu[kMaxPluginItems] = {};     // item i gets a menu entry
    bool onToolbar[kMaxPluginItems] = {};  // item i gets a toolbar button (only with a bitmap)
    int itemCount = 0;                     // 0 .. kMaxPluginItems
    int toolbarButtonCount = 0;            // the number of items marked onToolbar
    std::string popupName;                 // "": own top-level popup; "Option": sub-popup of the host's
                                           // second system popup; anything else: no menu entries
};

inline constexpr const char* kPluginPopupOption = "Option";

class IKernelPluginLayer
{
public:
    virtual _ItemName GetInfo() = 0;
    virtual void GetMenuInfo(_PluginMenuInfo* info) = 0;
    virtual _ItemName GetItem(int index) = 0;  // an unknown index gives the empty record
    virtual void Execute(std::string itemName) = 0;
    // Stores the toolbar image strip (image i belongs to item i, side by side), or leaves it null.
    virtual void GetBitmap(QImage* strip) = 0;
    virtual void Reserved(void* unused) = 0;  // never called; keeps its place in the table
    virtual void Uninitialize() = 0;
    virtual void SetLanguage(LanguageMap* table) = 0;  // the plug-in copies the whole table
    virtual void SetParent(QWidget* mainFrame, QPaintDevice* dc) = 0;
    virtual void Initialize(QString* splashLine) = 0;  // may write one line for the splash window

protected:
    ~IKernelPluginLayer() = default;  // objects are released only through FreeObject
};

extern "C" {
// Creates the plug-in object into *slot unless *slot is already set.
void CreateObject(IKernelPluginLayer** slot);
// Releases the object in *slot and sets it to null; an empty slot does nothing.
void FreeObject(IKernelPluginLayer** slot);
}
