#include "hosts/codemodel/ParameterText.h"

#include "hosts/program_kit/LetterCase.h"

using program_kit::same_ignoring_case;

namespace codemodel {

namespace {

bool is_octal(char c)
{
    return c >= '0' && c <= '7';
}

}  // namespace

std::string decoded_file_name(const std::string& text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte: \377 is 3*64 + 7*8 + 7 =
        // 255, while \400 stays as written.
        const bool escape = text[i] == '\\' && i + 3 < text.size() && text[i + 1] <= '3' &&
                            is_octal(text[i + 1]) && is_octal(text[i + 2]) && is_octal(text[i + 3]);
        const int byte =
            escape ? (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0') : 0;
        if (byte == 0) {  // not an escape; \000 would end the name
            name += text[i];
            continue;
        }
        name += static_cast<char>(byte);
        // With the loop's own step this passes the three digits, so a decoded byte is not read
        // again: \134040 gives \040.
        i += 3;
    }
    return name;
}

std::optional<FileCheck> file_check_of(const std::optional<std::string>& text)
{
    if (!text || same_ignoring_case(*text, "error")) return FileCheck::kError;
    if (same_ignoring_case(*text, "warn")) return FileCheck::kWarn;
    if (same_ignoring_case(*text, "off")) return FileCheck::kOff;
    return std::nullopt;
}

}  // namespace codemodel
