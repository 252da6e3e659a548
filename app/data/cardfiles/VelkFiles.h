#pragma once
// The readers of one memory card's files, opened together from the path of the user file. The index file
// (name.idx) and the detail file (name.BPD, or the thirty parts name.000 to name.029) are found beside the user
// file whatever the case of their names; either may be missing, and the set then has no sessions or no detail
// data. The event, log and operation files are never opened.
#include "PackedDate.h"
#include "app/data/cardfiles/CIVelkFile.h"
#include "app/data/cardfiles/UsrFileContext.h"
#include "app/data/cardfiles/VelkBpdFile.h"
#include "app/data/cardfiles/VelkIdxFile.h"
#include "app/data/cardfiles/VelkSmallFiles.h"
#include "app/data/cardfiles/VelkUsrFile.h"

namespace VelkFile {

class CVelkFiles : public CIVelkFile
{
public:
    CVelkFiles();
    ~CVelkFiles() override;

    // What the user-file reader needs of the program; applies from the next Open.
    void SetContext(UsrFileContext context);

    // Opens the user file, then the index and detail files beside it when its name ends in ".usr" (in any
    // case); a user file of another name opens without them. 0 when the user file cannot be read.
    int Open(const QString& userFilePath) override;                                            // slot 1
    // Closes the user-file, index, detail, event, log and operation readers, in this order.
    void Close() override;                                                                     // slot 2
    int Reserved(uint32_t first, uint32_t second) override;                                    // slot 3
    bool SessionsOfDays(std::vector<VelkData::_IndexItem>& result, const quillon::DateTime& from,
                        const quillon::DateTime& to) override;                                 // slot 4
    int CountSessionsOfDays(const quillon::DateTime& from, const quillon::DateTime& to) override;  // slot 5

    // The patient and device fields are read from the user file's header at every call. A field of a record
    // that the header does not name, or whose tag is wrong, is absent: texts empty, numbers as each says.
    QString GetPatientName() override;                                                         // slot 6
    uint8_t GetPatientSex() override;                                                          // slot 7: 0 when absent
    // Invalid when there is no patient record or its fields do not form a date.
    quillon::DateTime GetPatientBirthday() override;                                           // slot 8
    int GetPatientHeight() override;                                                           // slot 9: -1 when absent
    int GetPatientWeight() override;                                                           // slot 10: -1 when absent
    QString GetPatientPhone() override;                                                        // slot 11
    QString GetPatientNote() override;                                                         // slot 12
    QString GetPatientAddress() override;                                                      // slot 13
    QString GetSerialNo() override;                                                            // slot 14
    QString GetDeviceText0() override;                                                         // slot 15
    // Not supported: throws quillon::NotSupported.
    QString GetDeviceText32() override;                                                        // slot 16
    uint8_t GetDeviceTypeByte() override;                                                      // slot 17: 255 when absent
    // The model word with its first byte high; 255 when there is no device record.
    uint16_t GetModelWord() override;                                                          // slot 18

    // The 476-byte patient record inside the mapped user file, for changing in place; null when absent.
    virtual uint8_t* GetUserInfo();                                                            // slot 19
    // Writes the patient record back (and refreshes the backup copy).
    virtual int SaveUserInfo();                                                                // slot 20
    // The date in the running-day block's day header, whether or not the running day was summarised; 0 when
    // the file has no running-day block.
    virtual PackedDate GetRunningDayDate();                                                    // slot 21

    CVelkUsrFile& UserFile() { return m_usr; }
    CVelkIdxFile& IndexFile() { return m_idx; }
    CVelkBpdFile& DetailFile() { return m_bpd; }

private:
    void OpenSessionFiles(const QString& userFilePath);
    // The bytes after the tag of the record that the header word at `headerOffset` names, when the tag is
    // `tag` and `length` bytes follow it inside the file.
    uint8_t* HeaderRecord(size_t headerOffset, uint8_t tag, uint64_t length);
    uint8_t* Patient();
    uint8_t* Device();

    CVelkUsrFile m_usr;
    CVelkIdxFile m_idx;
    CVelkBpdFile m_bpd;
    CVelkEvtFile m_evt;
    CVelkLogFile m_log;
    CVelkOprFile m_opr;
};

}  // namespace VelkFile
