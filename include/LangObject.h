#pragma once
// The language pair: a system-services object and a settings database object of its own, with which the
// plug-in host chooses, reads and remembers the language file. It lives as long as the process.
class DBClass;
class Hearthkit;

struct LangObject
{
    Hearthkit* system = nullptr;
    DBClass* db = nullptr;
};

extern "C" {
// Stores a new pair with two new objects through the pointer unless it is already set.
void CreateLangObject(LangObject** object);
}
