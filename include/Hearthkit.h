#pragma once
// System services: byte order, BCD and hex, the program's folders, text conversions, the language-file
// and serial-port lists, text splitting, two pattern checks and ending the process.
// The operations are declared in slot order; the order is the contract between libraries.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class Hearthkit
{
public:
    virtual uint8_t* SwapBytes4(uint8_t* fourBytes);                              // slot 0
    virtual uint8_t* SwapBytes2(uint8_t* twoBytes);                               // slot 1
    virtual uint8_t ByteToBcd(uint8_t value);                                     // slot 2
    virtual void ByteToHexText(uint8_t value, char* fourByteOutput);              // slot 3
    virtual QString AnsiToString(const char* ansiText);                           // slot 4
    virtual QString GetDataFolder();                                              // slot 5
    virtual QString GetUserDataFolder();                                          // slot 6
    virtual int WideToAnsi(const QString& text, char** buffer);                   // slot 7
    virtual int Utf8ToWide(const std::string& utf8, char16_t** buffer);           // slot 8
    virtual QString GetAppFolder();                                               // slot 9
    virtual void FreeBuffers(void* first, void* second);                          // slot 10
    virtual void Utf8ToString(const char* utf8, QString* result);                 // slot 11
    virtual void GetLanguageFiles(std::vector<QString>** files);                  // slot 12
    virtual void FreeLanguageFiles(std::vector<QString>* files);                  // slot 13
    virtual void TerminateSelf();                                                 // slot 14
    virtual void GetComPorts(QStringList* ports);                                 // slot 15
    virtual void FreeBuffer(void* buffer);                                        // slot 16
    virtual void SplitText(QString text, int width, QStringList* pieces);         // slot 17
    virtual int IsEmailAddress(const char* text);                                 // slot 18
    virtual int IsDigits(const char* text);                                       // slot 19
    virtual std::string WideToUtf8(const QString& text);                          // slot 20
    virtual QString FromUtf8(const char* utf8);                                   // slot 21
    virtual QString DecodeUtf8(const char* utf8);                                 // slot 22
    virtual int IsVistaOrLater();                                                 // slot 23
    virtual int RunElevated(const QString& file, const QString& directory,
                            const QString& parameters, int wait);                 // slot 24

    // Added after the last slot so that the slots above keep their positions.
    virtual ~Hearthkit() = default;
};

extern "C" {
void CreateSystemObject(Hearthkit** object);
void FreeSystemObject(Hearthkit* object);
}
