#pragma once
// A Hearthkit made by the library's own factory and released by its own release function.
#include "Hearthkit.h"

#include <memory>

struct FreeKit
{
    void operator()(Hearthkit* kit) const { FreeSystemObject(kit); }
};

inline std::unique_ptr<Hearthkit, FreeKit> makeKit()
{
    Hearthkit* kit = nullptr;
    CreateSystemObject(&kit);
    return std::unique_ptr<Hearthkit, FreeKit>(kit);
}
