#pragma once
// One iconv conversion descriptor for one conversion call; never shared between threads.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class IconvConverter
{
public:
    // Handles the input at which iconv stopped with an unconvertible sequence: appends a replacement to
    // the output and returns how many input bytes it consumed (at least 1).
    using Substitute = std::function<size_t(std::string_view rest, std::string& out)>;

    IconvConverter(const char* toCode, const char* fromCode);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // Converts all of input, appending to output; unconvertible or truncated input goes to substitute.
    // Without a usable descriptor (the code page is not installed) every byte goes to substitute.
    void convert(std::string_view input, std::string& output, const Substitute& substitute);

private:
    void* m_descriptor;
};

}  // namespace platform
