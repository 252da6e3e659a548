#pragma once
// The broker of the test process, made once from libRelaymint.so loaded at run time as the program loads it;
// like the program's, it lives as long as the process. Null when the library or its factory is missing.
#include "IRelaymint.h"
#include "platform/library/SharedLibrary.h"

namespace testsupport {

inline IRelaymint* ProcessBroker()
{
    static IRelaymint* broker = [] {
        platform::SharedLibrary library = platform::SharedLibrary::load("libRelaymint.so");
        auto* create = library.function<void(IRelaymint**)>("CreateInstanceObject");
        library.keepLoaded();
        IRelaymint* made = nullptr;
        if (create)
            create(&made);
        return made;
    }();
    return broker;
}

}  // namespace testsupport
