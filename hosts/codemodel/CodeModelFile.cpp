#include "hosts/codemodel/CodeModelFile.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <dlfcn.h>
#endif

namespace codemodel {

std::filesystem::path code_model_file()
{
#ifdef _WIN32
    // The module that holds this function, its reference count left as it is.
    HMODULE self = nullptr;
    if (GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&code_model_file), &self) == 0) {
        return {};
    }
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(self, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);  // cut short: a longer path than MAX_PATH
    }
#else
    Dl_info info{};
    const auto self = reinterpret_cast<const void*>(&code_model_file);
    if (dladdr(self, &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
#endif
}

}  // namespace codemodel
