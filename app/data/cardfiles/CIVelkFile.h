#pragma once
// The memory card's file set as the card data source sees it: opening from the user file's path, closing,
// range queries on the session index, and the patient and device fields of the user file. The declaration
// order is the slot order.
#include <cstdint>
#include <vector>

#include <QString>

#include "app/data/model/CardRecords.h"
#include "app/data/model/DateTime.h"

namespace VelkFile {

class CIVelkFile
{
public:
    CIVelkFile() = default;
    CIVelkFile(const CIVelkFile&) = delete;
    CIVelkFile& operator=(const CIVelkFile&) = delete;

    virtual ~CIVelkFile() = default;                                                          // slot 0
    // Nonzero when the user file opened; throws quillon::FileNotFound when there is no file at the path.
    virtual int Open(const QString& userFilePath) = 0;                                         // slot 1
    virtual void Close() = 0;                                                                  // slot 2
    virtual int Reserved(uint32_t first, uint32_t second) = 0;                                 // slot 3
    virtual bool SessionsOfDays(std::vector<VelkData::_IndexItem>& result, const quillon::DateTime& from,
                                const quillon::DateTime& to) = 0;                              // slot 4
    virtual int CountSessionsOfDays(const quillon::DateTime& from, const quillon::DateTime& to) = 0;  // slot 5
    virtual QString GetPatientName() = 0;                                                      // slot 6
    virtual uint8_t GetPatientSex() = 0;                                                       // slot 7
    virtual quillon::DateTime GetPatientBirthday() = 0;                                        // slot 8
    virtual int GetPatientHeight() = 0;                                                        // slot 9
    virtual int GetPatientWeight() = 0;                                                        // slot 10
    virtual QString GetPatientPhone() = 0;                                                     // slot 11
    virtual QString GetPatientNote() = 0;                                                      // slot 12
    virtual QString GetPatientAddress() = 0;                                                   // slot 13
    virtual QString GetSerialNo() = 0;                                                         // slot 14
    virtual QString GetDeviceText0() = 0;                                                      // slot 15
    virtual QString GetDeviceText32() = 0;                                                     // slot 16
    virtual uint8_t GetDeviceTypeByte() = 0;                                                   // slot 17
    virtual uint16_t GetModelWord() = 0;                                                       // slot 18
};

}  // namespace VelkFile
