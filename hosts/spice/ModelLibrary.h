// The Harmonode library loaded at run time: its two registration functions found by name
// and its model declared once.
#ifndef HARMONODE_HOSTS_SPICE_MODELLIBRARY_H
#define HARMONODE_HOSTS_SPICE_MODELLIBRARY_H

#include "host/VantorixUser.h"
#include "hosts/common/DynamicLibrary.h"

#include <string>

class ModelLibrary {
public:
    // Loads the library and asks it for its model. Throws SimError: a usage error when
    // the library cannot be loaded or lacks a registration function, a run failure when
    // it declares no model.
    explicit ModelLibrary(const std::string& path);

    // The definition name the library declared; instances carry it.
    const std::string& model_name() const { return model_name_; }
    // Has the library install its callbacks on an instance.
    std::int32_t register_instance(CModUser* instance) const
    {
        return entry_points_.register_instance(instance);
    }

private:
    DynamicLibrary library_;
    ModelEntryPoints entry_points_;
    std::string model_name_;
};

#endif
