/*
 * Loads the host library and looks up its four entry points by name. Binding needs CreateUI and
 * TransmitMsg, while TransmitMsgString and ChangeUI are optional and are checked for null before
 * each call.
 */
#include "app/shell/HostBinding.h"

#include "platform/library/SharedLibrary.h"

bool HostBinding::Load(const std::string& library)
{
    platform::SharedLibrary host = platform::SharedLibrary::load(library);
    if (!host)
        return false;
    // keepLoaded runs after these lookups, so the library stays loaded even when a required entry
    // is missing and Load returns false.
    m_transmitMsg = host.function<void(unsigned, UiContext*)>("TransmitMsg");
    m_createUi = host.function<void(UiContext*)>("CreateUI");
    m_transmitMsgString = host.function<void(std::string)>("TransmitMsgString");
    m_changeUi = host.function<void(_MenuItemState*)>("ChangeUI");
    // The host's menus, toolbars and language table live until the process ends: it stays loaded.
    host.keepLoaded();
    return IsBound();
}

void HostBinding::CallCreateUI(UiContext* context) const
{
    if (IsBound())
        m_createUi(context);
}

void HostBinding::CallTransmitMsg(unsigned commandId, UiContext* context) const
{
    if (IsBound())
        m_transmitMsg(commandId, context);
}

void HostBinding::CallTransmitMsgString(const std::string& itemName) const
{
    if (IsBound() && m_transmitMsgString)
        m_transmitMsgString(itemName);
}

void HostBinding::CallChangeUI(_MenuItemState* state) const
{
    if (IsBound() && m_changeUi)
        m_changeUi(state);
}
