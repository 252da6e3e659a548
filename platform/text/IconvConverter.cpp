/*
 * Converts text with an iconv descriptor in 256-byte output chunks and calls the substitute for
 * each sequence that cannot be converted. When iconv_open failed, the substitute handles all
 * input.
 */
#include "platform/text/IconvConverter.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

const auto kInvalidDescriptor = reinterpret_cast<iconv_t>(-1);

}  // namespace

IconvConverter::IconvConverter(const char* toCode, const char* fromCode)
    : m_descriptor(iconv_open(toCode, fromCode))
{
}

IconvConverter::~IconvConverter()
{
    if (m_descriptor != kInvalidDescriptor)
        iconv_close(static_cast<iconv_t>(m_descriptor));
}

void IconvConverter::convert(std::string_view input, std::string& output, const Substitute& substitute)
{
    while (!input.empty()) {
        if (m_descriptor == kInvalidDescriptor) {
            input.remove_prefix(std::min(input.size(), substitute(input, output)));
            continue;
        }
        char chunk[256];
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        const size_t result = iconv(static_cast<iconv_t>(m_descriptor), &in, &inLeft, &out, &outLeft);
        // errno is saved at once, before the append below can change it.
        const int error = errno;
        output.append(chunk, sizeof chunk - outLeft);
        input.remove_prefix(input.size() - inLeft);
        // E2BIG only means the chunk filled up, so the loop continues with the unread rest.
        if (result != static_cast<size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ or EINVAL: the sequence at the front cannot be converted.
        iconv(static_cast<iconv_t>(m_descriptor), nullptr, nullptr, nullptr, nullptr);
        // The conversion state is reset, then the substitute's count is raised to at least 1 and
        // capped at the input size, so each pass consumes input.
        input.remove_prefix(std::min(input.size(), std::max<size_t>(1, substitute(input, output))));
    }
}

}  // namespace platform
