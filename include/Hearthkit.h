#pragma once
// System services: byte order, BCD and hex, the program's folders, text conversions, the language-file
// and serial-port lists, text splitting, two pattern checks and ending the process.
// The operations are declared in slot order; the order is the contract between libraries. The object comes
// from CreateSystemObject; callers need only this header, not the library's own types.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class Hearthkit
{
public:
    virtual uint8_t* SwapBytes4(uint8_t* fourBytes) = 0;                          // slot 0
    virtual uint8_t* SwapBytes2(uint8_t* twoBytes) = 0;                           // slot 1
    virtual uint8_t ByteToBcd(uint8_t value) = 0;                                 // slot 2
    virtual void ByteToHexText(uint8_t value, char* fourByteOutput) = 0;          // slot 3
    virtual QString AnsiToString(const char* ansiText) = 0;                       // slot 4
    virtual QString GetDataFolder() = 0;                                          // slot 5
    virtual QString GetUserDataFolder() = 0;                                      // slot 6
    virtual int WideToAnsi(const QString& text, char** buffer) = 0;               // slot 7
    virtual int Utf8ToWide(const std::string& utf8, char16_t** buffer) = 0;       // slot 8
    virtual QString GetAppFolder() = 0;                                           // slot 9
    virtual void FreeBuffers(void* first, void* second) = 0;                      // slot 10
    virtual void Utf8ToString(const char* utf8, QString* result) = 0;             // slot 11
    virtual void GetLanguageFiles(std::vector<QString>** files) = 0;              // slot 12
    virtual void FreeLanguageFiles(std::vector<QString>* files) = 0;              // slot 13
    virtual void TerminateSelf() = 0;                                             // slot 14
    virtual void GetComPorts(QStringList* ports) = 0;                             // slot 15
    virtual void FreeBuffer(void* buffer) = 0;                                    // slot 16
    virtual void SplitText(QString text, int width, QStringList* pieces) = 0;     // slot 17
    virtual int IsEmailAddress(const char* text) = 0;                             // slot 18
    virtual int IsDigits(const char* text) = 0;                                   // slot 19
    virtual std::string WideToUtf8(const QString& text) = 0;                      // slot 20
    virtual QString FromUtf8(const char* utf8) = 0;                               // slot 21
    virtual QString DecodeUtf8(const char* utf8) = 0;                             // slot 22
    virtual int IsVistaOrLater() = 0;                                             // slot 23
    virtual int RunElevated(const QString& file, const QString& directory,
                            const QString& parameters, int wait) = 0;             // slot 24

    // Added after the last slot so that the slots above keep their positions.
    virtual ~Hearthkit() = default;
};

extern "C" {
void CreateSystemObject(Hearthkit** object);
void FreeSystemObject(Hearthkit* object);
}
