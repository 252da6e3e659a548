// The host's four exports, bound by name by the main frame.
#include "UiContext.h"
#include "host/CommandRouting.h"
#include "host/StartUp.h"

extern "C" {

void CreateUI(UiContext* context)
{
    StartHost(context);
}

void TransmitMsg(unsigned commandId, UiContext* context)
{
    RouteCommand(commandId, context);
}

void TransmitMsgString(std::string itemName)
{
    RunPluginItemByName(itemName);
}

void ChangeUI(_MenuItemState* state)
{
    ChangeMenuState(state);
}

}  // extern "C"
