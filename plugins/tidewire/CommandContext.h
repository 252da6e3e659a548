#pragma once
// Everything a device command works with: the service objects from the broker, the language snapshot it
// started with, the user interface, its stop request, the link clock, and the port settings the plug-in
// keeps between commands.
#include "LanguageCopy.h"
#include "PluginUi.h"

#include "app/data/deviceframes/FrameLink.h"
#include "app/data/deviceframes/LinkClock.h"

#include "PortSettings.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

class DBClass;
class Hearthkit;
class IRelaymint;
class Serial;

namespace tidewire {

struct DeviceServices
{
    IRelaymint* broker = nullptr;
    DBClass* db = nullptr;
    Hearthkit* system = nullptr;
    Serial* serial = nullptr;
};

// The port settings last taken from the broker (none before the first connection), and whether answers to
// earlier requests on the open port may still come.
struct PortState
{
    std::optional<PortSettings> settings;
    DeviceFrames::LinkStep step;
};

struct CommandContext
{
    DeviceServices services;
    LanguageSnapshot language;
    PluginUi& ui;
    std::stop_token stop;
    const DeviceFrames::LinkClock& clock;
    PortState& port;
    // Called once the command's device work is done, before the program is asked to open its file, so that
    // what the program does then (the register prompt) is not refused as a second device command.
    std::function<void()> releaseDevice = {};

    QString Text(const std::string& key) const { return languageText(*language, key); }
    // A box with the texts of both keys.
    void Message(const std::string& textKey, const std::string& captionKey) const
    {
        ui.MessageBox(Text(textKey), Text(captionKey));
    }
};

}  // namespace tidewire
