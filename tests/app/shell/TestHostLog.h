#pragma once
// What the test host library records of the calls it receives; the test reads it through the library's
// export TestHostLogOf().
#include "UiContext.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

struct TransmitCall
{
    unsigned commandId = 0;
    uint8_t languageChangedOnEntry = 0xFF;
    bool appSet = false;
};

struct TestHostLog
{
    int createUiCalls = 0;
    QMainWindow* frameSeen = nullptr;
    QTableWidget* fileListSeen = nullptr;
    std::vector<TransmitCall> transmitted;
    std::vector<std::string> namedItems;                       // TransmitMsgString
    std::vector<std::pair<std::string, int>> menuStates;       // ChangeUI
    std::function<void(const std::string&)> runItem;           // what an item run by name does, when set
};

// Command ids that the test host puts on its menu and toolbars.
inline constexpr unsigned kTestFirstCommand = 50000;
inline constexpr int kTestToolBarCount = 3;
inline constexpr unsigned kTestLanguageEnglish = 50501;
inline constexpr unsigned kTestLanguageSecond = 50502;

extern "C" TestHostLog* TestHostLogOf();
