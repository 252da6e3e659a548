#pragma once
// "UserInfo" and "Register" on the card set the main program has open, run on the user-interface thread.
#include "LanguageCopy.h"

#include <QString>

class CIDataIO;
class Hearthkit;

namespace tidewire {
class PluginUi;
}

namespace tidewire::patient {

class IPatientDialogs;

struct OpenDataContext
{
    CIDataIO& source;
    PluginUi& ui;
    IPatientDialogs& dialogs;
    LanguageSnapshot language;
    Hearthkit* system = nullptr;
    QString openFile;       // the path of the open card's user file
    QString indexDatabase;  // the archive index's database file
};

// Shows the patient and the device's usage kept in the open data; offers to register when no patient is.
void ShowOpenUserInfo(OpenDataContext& context);
// Lets the user edit the patient of the open data, saves it, brings the archive index up to date and redraws.
void RegisterInOpenData(OpenDataContext& context);

}  // namespace tidewire::patient
