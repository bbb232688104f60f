/*
 * Loads the shared library beside the program and takes an instance through registration, prepare
 * and initialize. open must have succeeded before start, which calls through the entry points that
 * open found.
 */
#include "bench/ModelLibrary.h"

bool ModelLibrary::open()
{
    if (!library_.open(library_beside_program())) {
        error_ = library_.error();
        return false;
    }
    if (!find_model_entry_points(library_, &entry_points_)) {
        error_ = library_.error();
        return false;
    }
    return true;
}

bool ModelLibrary::start(BareInstance& instance)
{
    BareDecl declaration;
    entry_points_.register_user_model(0, &declaration);
    entry_points_.register_instance(&instance);
    // Checked before the first call through these pointers; simulate and close are not called here
    // but must be installed too.
    if (instance.installed.prepare == nullptr || instance.installed.initialize == nullptr ||
        instance.installed.simulate == nullptr || instance.installed.close == nullptr) {
        error_ = "the library installed no callbacks on the instance";
        return false;
    }
    instance.installed.prepare(&instance);
    if (instance.installed.initialize(&instance) != 1) {
        error_ = "initialisation failed: " + instance.last_message;
        return false;
    }
    return true;
}
