// A shared library that reads the program's current data source the way a plug-in does: by name.
#include <dlfcn.h>

class CIDataIO;

extern "C" CIDataIO* ReadProgramDataSource()
{
    auto** address = static_cast<CIDataIO**>(dlsym(RTLD_DEFAULT, "gpData"));
    return address ? *address : reinterpret_cast<CIDataIO*>(-1);
}

extern "C" int ReadProgramCardFlag()
{
    auto* address = static_cast<int*>(dlsym(RTLD_DEFAULT, "gIsSDCard"));
    return address ? *address : -1;
}
