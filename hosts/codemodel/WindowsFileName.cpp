#include "hosts/codemodel/WindowsFileName.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#endif

std::string in_windows_code_page(const std::string& utf8_name)
{
#ifdef _WIN32
    const auto is_ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (utf8_name.empty() || std::all_of(utf8_name.begin(), utf8_name.end(), is_ascii)) {
        return utf8_name;
    }
    const int size = static_cast<int>(utf8_name.size());
    const int wide_length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8_name.data(), size, nullptr, 0);
    if (wide_length <= 0) return utf8_name;  // not UTF-8: the bytes as they are
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8_name.data(), size, wide.data(),
                        wide_length);
    BOOL lost = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wide_length,
                                           nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost) return utf8_name;  // a letter the code page lacks
    std::string name(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wide_length, name.data(), length,
                        nullptr, &lost);
    return name;
#else
    return utf8_name;
#endif
}
