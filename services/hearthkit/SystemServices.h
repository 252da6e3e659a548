/*
 * Declares the concrete Hearthkit that CreateSystemObject makes. Every method overrides the
 * interface, and none reads or writes object state.
 */
#pragma once
// The library's system-services object: stateless, so any number may exist at once.
#include "Hearthkit.h"

class SystemServices final : public Hearthkit
{
public:
    uint8_t* SwapBytes4(uint8_t* fourBytes) override;
    uint8_t* SwapBytes2(uint8_t* twoBytes) override;
    uint8_t ByteToBcd(uint8_t value) override;
    void ByteToHexText(uint8_t value, char* fourByteOutput) override;
    QString AnsiToString(const char* ansiText) override;
    QString GetDataFolder() override;
    QString GetUserDataFolder() override;
    // Hands back a calloc'd, terminated buffer and its size including the terminator, or 0 when
    // nothing was allocated.
    int WideToAnsi(const QString& text, char** buffer) override;
    int Utf8ToWide(const std::string& utf8, char16_t** buffer) override;
    QString GetAppFolder() override;
    void FreeBuffers(void* first, void* second) override;
    void Utf8ToString(const char* utf8, QString* result) override;
    // The vector handed back must be released with FreeLanguageFiles.
    void GetLanguageFiles(std::vector<QString>** files) override;
    void FreeLanguageFiles(std::vector<QString>* files) override;
    void TerminateSelf() override;
    void GetComPorts(QStringList* ports) override;
    void FreeBuffer(void* buffer) override;
    // Appends to the caller's list without clearing it.
    void SplitText(QString text, int width, QStringList* pieces) override;
    int IsEmailAddress(const char* text) override;
    int IsDigits(const char* text) override;
    std::string WideToUtf8(const QString& text) override;
    QString FromUtf8(const char* utf8) override;
    QString DecodeUtf8(const char* utf8) override;
    int IsVistaOrLater() override;
    int RunElevated(const QString& file, const QString& directory, const QString& parameters, int wait) override;
};
