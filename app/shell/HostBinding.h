#pragma once
// The plug-in host library, bound by name: CreateUI, TransmitMsg, TransmitMsgString and ChangeUI.
// Without the library, or without CreateUI or TransmitMsg, the host is not bound and every call does
// nothing.
#include "FrameRequest.h"
#include "UiContext.h"

#include <string>

inline constexpr const char* kHostLibrary = "libHubspan.so";

class HostBinding
{
public:
    // Loads `library` (a bare name is looked up in the program's folder first). True when bound.
    bool Load(const std::string& library);
    bool IsBound() const { return m_createUi && m_transmitMsg; }

    void CallCreateUI(UiContext* context) const;
    void CallTransmitMsg(unsigned commandId, UiContext* context) const;
    void CallTransmitMsgString(const std::string& itemName) const;
    void CallChangeUI(_MenuItemState* state) const;

private:
    decltype(&::TransmitMsg) m_transmitMsg = nullptr;
    decltype(&::CreateUI) m_createUi = nullptr;
    decltype(&::TransmitMsgString) m_transmitMsgString = nullptr;
    decltype(&::ChangeUI) m_changeUi = nullptr;
};
