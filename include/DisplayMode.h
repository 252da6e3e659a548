#pragma once
// A display mode of the primary screen, as the main frame saves it at start-up and hands it to the plug-in
// host, and as the platform reads and changes it.

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int frequency = 0;  // refresh rate in Hz, 0 when unknown
};
