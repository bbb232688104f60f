#include "hosts/recording/TraceFormat.h"
#include "hosts/program_kit/NumberText.h"

#include <cmath>
#include <cstdio>

using program_kit::data_file_text;

namespace recording {

namespace trace {

std::string quoted(const char* text)
{
    if (text == nullptr) return "null";
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        // Where char is signed, a byte such as 0xC3 would be negative and count as below 0x20;
        // unsigned, it passes through unchanged.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += '"';
    return out;
}

std::string number(double value)
{
    return data_file_text(value);
}

std::string pointer(const void* address)
{
    return address == nullptr ? "null" : "ptr";
}

}  // namespace trace

}  // namespace recording
