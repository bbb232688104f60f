// Loading a model library at run time (dlopen / LoadLibrary), the way a host does.
#ifndef HARMONODE_HOSTS_EMBEDDING_DYNAMICLIBRARY_H
#define HARMONODE_HOSTS_EMBEDDING_DYNAMICLIBRARY_H

#include "host/VantorixUser.h"

#include <string>

namespace embedding {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library at path, a file name (a bare name is a file in the current folder,
    // never looked up in the system's library search); false with error() set when it
    // cannot be loaded.
    bool open(const std::string& path);
    // The address of an exported symbol, or null (error() says why).
    void* symbol(const char* name);
    // The exported name at exactly this address in this library, or "" when none is.
    // Used to print installed callbacks by name in traces.
    std::string exported_name_of(const void* address) const;
    // Unloads the library (also done by the destructor).
    void close();

    bool is_open() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

// The two functions a host finds by name in a model library; the callbacks reach it
// through the installers.
struct ModelEntryPoints {
    REGISTERUSERMODELFCT register_user_model = nullptr;
    REGISTERUMODELFCT register_instance = nullptr;
};

// Looks both up in an open library; false (library.error() says why) when one is missing.
bool find_model_entry_points(DynamicLibrary& library, ModelEntryPoints* entry_points);

// The file name of the model library that the running program uses when it is not told:
// beside the program, else where an install puts it (hosts/embedding/LibraryLocation.h).
std::string library_beside_program();

}  // namespace embedding

#endif
