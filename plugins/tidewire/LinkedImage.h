#pragma once
// A download's memory image of the connected device: its sectors asked for through the device commands (three
// tries each), reads of several sectors shown in the step dialog.
#include "CommandContext.h"
#include "DeviceCommands.h"
#include "DownloadSteps.h"
#include "download/LinkSectorSource.h"

namespace tidewire {

template <typename Image>
class LinkedImage
{
public:
    LinkedImage(const CommandContext& context, DeviceCommands& commands)
        : m_source([&commands](uint32_t address) { return commands.ReadSector(address); }),
          m_progress(context),
          m_image(m_source)
    {
        m_image.SetProgress(&m_progress);
    }
    LinkedImage(const LinkedImage&) = delete;
    LinkedImage& operator=(const LinkedImage&) = delete;

    Image& operator*() { return m_image; }

private:
    LinkSectorSource m_source;
    StepDialogProgress m_progress;
    Image m_image;
};

}  // namespace tidewire
