// The language pair: two new service objects made by their libraries' factories.
#include "LangObject.h"

#include "DBClass.h"
#include "Hearthkit.h"

#include <new>

extern "C" void CreateLangObject(LangObject** object)
{
    if (!object || *object)
        return;
    auto* pair = new (std::nothrow) LangObject();
    if (pair) {
        CreateDBObject(&pair->db);
        CreateSystemObject(&pair->system);
    }
    *object = pair;
}
