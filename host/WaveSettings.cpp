#include "host/WaveSettings.h"

void RunWaveSettings()
{
}
