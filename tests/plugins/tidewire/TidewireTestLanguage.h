#pragma once
// The language table the device plug-in tests hand to the plug-in: every text is its own key, except
// the texts used as formats, so that a recorded message names its key.
#include "LanguageMap.h"

inline LanguageMap TidewireTestLanguage()
{
    LanguageMap table;
    for (const char* key : {"tidewire", "CreateArchive", "OpenArchive", "UserInfo", "DeviceTime", "Time", "Download",
                            "Register", "pTip", "PTip", "GetDeivceTimeErr", "GetDevTimeErr", "SynchronizationTimeErr",
                            "SynchronizationTimeSucc", "AutoCheckConnect", "DeviceBusy", "NoFunction", "DownloadErr",
                            "DownloadCheck", "WriteToDeiceSucc", "WriteToDeiceFail", "WritingData", "Updating",
                            "Scaning", "ReadingRaw", "CanNotReadRegister", "ReadDeviceErr", "DeviceNull"})
        table[key] = QString::fromLatin1(key);
    table["AutoCheckDevice"] = QStringLiteral("Searching %s at %d baud");
    table["GetDeivceTimeStr"] = QStringLiteral("Device clock %X-%02X-%02X ");
    return table;
}
