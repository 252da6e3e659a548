// The two factories the host looks up in libEmail.so. Only these are visible outside the library.
#include "IKernelPluginLayer.h"
#include "platform/dialogs/MessageBox.h"
#include "plugins/email/core/CEmailCore.h"

#include <curl/curl.h>

#include <new>

namespace {

int liveObjects = 0;

// The network library is started with the first object and stopped with the last one, on the host's
// user-interface thread (its start-up is not thread-safe, so it is not done while the library loads).
bool StartNetworkLibrary()
{
    return liveObjects > 0 || curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void CreateObject(IKernelPluginLayer** slot)
{
    if (!slot || *slot)
        return;
    if (!StartNetworkLibrary()) {
        platform::ShowMessageBox(QStringLiteral("Failed to initialise the network library"));
        return;
    }
    try {
        *slot = new email::CEmailCore();
        ++liveObjects;
    } catch (...) {
        if (liveObjects == 0)
            curl_global_cleanup();
    }
}

extern "C" __attribute__((visibility("default"))) void FreeObject(IKernelPluginLayer** slot)
{
    if (!slot || !*slot)
        return;
    delete static_cast<email::CEmailCore*>(*slot);
    *slot = nullptr;
    if (--liveObjects == 0)
        curl_global_cleanup();
}
