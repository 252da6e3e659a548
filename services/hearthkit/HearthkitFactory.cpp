/*
 * C entry points that create a system-services object into an empty slot and delete one.
 */
#include "SystemServices.h"

#include <new>

extern "C" {

void CreateSystemObject(Hearthkit** object)
{
    if (!object || *object)
        return;
    *object = new (std::nothrow) SystemServices;
}

void FreeSystemObject(Hearthkit* object)
{
    delete object;
}

}  // extern "C"
