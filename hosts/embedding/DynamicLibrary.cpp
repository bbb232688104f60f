#include "hosts/embedding/DynamicLibrary.h"

#include "hosts/embedding/LibraryLocation.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#endif

namespace embedding {

DynamicLibrary::~DynamicLibrary()
{
    close();
}

namespace {
// The library is the file the user names: a bare name is a file in the current folder, not
// a name for the system's library search (LD_LIBRARY_PATH, the system folders, the
// program's own folder on Windows), which would load whatever library of that name it
// finds first.
std::string as_file_name(const std::string& path)
{
#ifdef _WIN32
    const bool has_folder = path.find_first_of("/\\:") != std::string::npos;
    return has_folder || path.empty() ? path : ".\\" + path;
#else
    return path.find('/') != std::string::npos || path.empty() ? path : "./" + path;
#endif
}
}  // namespace

bool find_model_entry_points(DynamicLibrary& library, ModelEntryPoints* entry_points)
{
    entry_points->register_user_model =
        reinterpret_cast<REGISTERUSERMODELFCT>(library.symbol("RegisterUserModel"));
    entry_points->register_instance =
        reinterpret_cast<REGISTERUMODELFCT>(library.symbol("RegisterUMODELFct"));
    return entry_points->register_user_model != nullptr &&
           entry_points->register_instance != nullptr;
}

#ifdef _WIN32

namespace {
std::string last_error_text()
{
    const DWORD code = GetLastError();
    char text[512] = {0};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   text, sizeof text, nullptr);
    std::string out = text;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out + " (error " + std::to_string(code) + ")";
}
}  // namespace

bool DynamicLibrary::open(const std::string& path)
{
    close();
    handle_ = reinterpret_cast<void*>(LoadLibraryA(as_file_name(path).c_str()));
    if (handle_ == nullptr) error_ = path + ": " + last_error_text();
    return handle_ != nullptr;
}

void* DynamicLibrary::symbol(const char* name)
{
    if (handle_ == nullptr) return nullptr;
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    if (address == nullptr) error_ = std::string(name) + ": " + last_error_text();
    return reinterpret_cast<void*>(address);
}

std::string DynamicLibrary::exported_name_of(const void* address) const
{
    // Walk the module's export directory: the names whose entry is this address.
    if (handle_ == nullptr || address == nullptr) return "";
    const auto* base = static_cast<const std::uint8_t*>(handle_);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (entry.VirtualAddress == 0) return "";
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    const auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (base + functions[ordinals[i]] == address)
            return reinterpret_cast<const char*>(base + names[i]);
    }
    return "";
}

void DynamicLibrary::close()
{
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}

std::string library_beside_program()
{
    char path[MAX_PATH] = {0};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return locate_library(std::filesystem::path(std::string(path, length)).parent_path()).string();
}

#else

bool DynamicLibrary::open(const std::string& path)
{
    close();
    // RTLD_LOCAL: the library's symbols stay its own, as a host loading many models needs.
    handle_ = dlopen(as_file_name(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* text = dlerror();
        error_ = text != nullptr ? text : path + ": cannot be loaded";
    }
    return handle_ != nullptr;
}

void* DynamicLibrary::symbol(const char* name)
{
    if (handle_ == nullptr) return nullptr;
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
        const char* text = dlerror();
        error_ = text != nullptr ? text : std::string(name) + ": not found";
    }
    return address;
}

std::string DynamicLibrary::exported_name_of(const void* address) const
{
    if (handle_ == nullptr || address == nullptr) return "";
    Dl_info info;
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr || info.dli_saddr != address)
        return "";
    // Only a name this very library exports counts.
    void* own = dlsym(handle_, info.dli_sname);
    return own == address ? info.dli_sname : "";
}

void DynamicLibrary::close()
{
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
}

std::string library_beside_program()
{
    char path[PATH_MAX] = {0};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::filesystem::path program =
        length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string("./");
    return locate_library(program.parent_path()).string();
}

#endif

}  // namespace embedding
