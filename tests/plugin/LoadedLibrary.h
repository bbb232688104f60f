// The model library built beside this program, loaded as a host loads it, with its eight
// entry points looked up by name.
#ifndef HARMONODE_TESTS_PLUGIN_LOADEDLIBRARY_H
#define HARMONODE_TESTS_PLUGIN_LOADEDLIBRARY_H

#include "host/VantorixUser.h"
#include "hosts/common/DynamicLibrary.h"
#include "hosts/recording/RecordingHost.h"

#include <gtest/gtest.h>

#include <string>

struct LoadedLibrary {
    // Loads the library and finds the two registration functions; a failure is a test
    // failure (the library is built with this program).
    LoadedLibrary()
    {
        const std::string path = library_beside_program();
        if (!library.open(path)) {
            ADD_FAILURE() << "cannot load " << path << ": " << library.error();
            return;
        }
        register_user_model =
            reinterpret_cast<REGISTERUSERMODELFCT>(library.symbol("RegisterUserModel"));
        register_umodel_fct =
            reinterpret_cast<REGISTERUMODELFCT>(library.symbol("RegisterUMODELFct"));
    }

    // Prints the callbacks the library installs on `instance` by their exported names.
    void name_callbacks_of(RecordingInstance& instance) const
    {
        instance.name_callback = [this](const void* address) {
            return library.exported_name_of(address);
        };
    }

    bool ready() const { return register_user_model != nullptr && register_umodel_fct != nullptr; }

    DynamicLibrary library;
    REGISTERUSERMODELFCT register_user_model = nullptr;
    REGISTERUMODELFCT register_umodel_fct = nullptr;
};

#endif
