#include "PatternChecks.h"

#include <cstring>
#include <string_view>

namespace hearthkit {

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetterOrDigit(char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// A run that starts and ends with a letter or digit and holds only those and the allowed inner marks.
bool isEdgedRun(std::string_view run, std::string_view innerMarks)
{
    if (run.empty() || !isAsciiLetterOrDigit(run.front()) || !isAsciiLetterOrDigit(run.back()))
        return false;
    for (const char c : run)
        if (!isAsciiLetterOrDigit(c) && c != '_' && innerMarks.find(c) == std::string_view::npos)
            return false;
    return true;
}

bool isTopLevelDomain(std::string_view run)
{
    if (run.size() < 2 || run.size() > 9)
        return false;
    for (const char c : run)
        if (!isAsciiLetter(c))
            return false;
    return true;
}

// The text when it is at most kMaxCheckedLength bytes long; nothing otherwise (without reading further).
bool boundedText(const char* text, std::string_view& view)
{
    if (!text)
        return false;
    const size_t length = strnlen(text, kMaxCheckedLength + 1);
    if (length > kMaxCheckedLength)
        return false;
    view = std::string_view(text, length);
    return true;
}

}  // namespace

bool isEmailAddress(const char* text)
{
    std::string_view address;
    if (!boundedText(text, address))
        return false;
    const size_t at = address.find('@');
    if (at == std::string_view::npos || !isEdgedRun(address.substr(0, at), "-."))
        return false;
    std::string_view domain = address.substr(at + 1);
    const size_t lastDot = domain.rfind('.');
    if (lastDot == std::string_view::npos || !isTopLevelDomain(domain.substr(lastDot + 1)))
        return false;
    domain = domain.substr(0, lastDot + 1);  // every label followed by its dot
    while (!domain.empty()) {
        const size_t dot = domain.find('.');
        if (!isEdgedRun(domain.substr(0, dot), "-"))
            return false;
        domain.remove_prefix(dot + 1);
    }
    return true;
}

bool isDigits(const char* text)
{
    std::string_view digits;
    if (!boundedText(text, digits) || digits.empty())
        return false;
    for (const char c : digits)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

}  // namespace hearthkit
