/*
 * C entry points that create a TermiosSerial into an empty slot and delete it, resetting the slot
 * to null.
 */
#include "TermiosSerial.h"

#include <new>

extern "C" {

void CreateCoreObject(Serial** object)
{
    if (!object || *object)
        return;
    *object = new (std::nothrow) TermiosSerial;
}

void FreeCoreObject(Serial** object)
{
    if (!object || !*object)
        return;
    delete *object;
    *object = nullptr;
}

}  // extern "C"
