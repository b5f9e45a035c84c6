// Edits every line of the input as a receiver's position sentence for the match log,
// as a one- and as a three-sentence format, and checks that a written line keeps its
// framing.
#include "positioning/MatchLog.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::wstring sentence;
        for (std::size_t i = start; i < end; ++i)
            sentence += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        for (const std::int32_t inputCount : {1, 3}) {
            std::wstring line;
            if (MatchLog::EditSentence(sentence, inputCount, -179.99f, 89.99f, line) &&
                (line.empty() || line.back() != L'\n' || line.find(L'*') == std::wstring::npos))
                std::abort();
        }
        start = end + 1;
    }
    return 0;
}
