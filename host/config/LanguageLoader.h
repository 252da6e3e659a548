#pragma once
// Loading the host's language table: the file chosen by the settings (or the system language) out of the
// Language folder beside the program, and the pressure-unit text derived from the settings.
#include "LanguageMap.h"
#include "SystemSettings.h"
#include "host/config/XmlFile.h"

#include <QString>

#include <cstdint>

struct LangObject;

// The settings row through the pair's database object (defaults when it cannot be read).
SystemSettings GetSystemSettings(LangObject* pair);

// Chooses the file (see ChooseLanguageFile), stores its name in *chosenName and reads it into *table,
// which is not emptied first. The choice is never written back into the settings.
XmlReadOutcome LoadLanguageMap(LangObject* pair, LanguageMap* table, QString* chosenName, uint16_t systemLanguageId);

// "UnKnowUnit": the text of "hPa" when the settings show pressures in hPa, of "cmH20" otherwise.
void SetUnknownUnit(LanguageMap* table, const SystemSettings& settings);
