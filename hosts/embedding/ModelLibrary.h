// The model library as every host program loads it: a dynamic library (libharmonode.so,
// harmonode.dll) opened at run time, its two registration functions found by name, and
// its model declared once.
//
//     ModelLibrary library(library_beside_program());
//     InstanceOptions options;
//     options.ch = "wave.mdx";
//     options.type = kKindVoltage;
//     ModelInstance instance(library, options);   // see ModelInstance.h
//
// A ModelLibrary outlives every ModelInstance opened on it: closing the library unloads
// the code the instances' callbacks live in. Errors are HostErrors (HostError.h) whose
// text can be shown to the user as it is.
#ifndef HARMONODE_HOSTS_EMBEDDING_MODELLIBRARY_H
#define HARMONODE_HOSTS_EMBEDDING_MODELLIBRARY_H

#include "host/VantorixUser.h"
#include "hosts/embedding/DynamicLibrary.h"
#include "hosts/recording/TracingHost.h"

#include <cstdint>
#include <optional>
#include <string>

namespace embedding {

// What the library declared about its model (RegisterUserModel with index 0).
struct ModelDeclaration {
    std::optional<std::string> def_name;  // none: the library declared no model
    std::optional<std::int32_t> model_type;
    std::optional<std::uint32_t> sim_pref;
};

class ModelLibrary {
public:
    // Loads the library at path, finds RegisterUserModel and RegisterUMODELFct and has the
    // library declare its model. trace: where the host operations of that declaration are
    // written, by the tracing layer (null: nowhere).
    //
    // A usage-kind HostError when the library cannot be loaded ("the library can not be
    // loaded: <why>") or lacks a registration function ("<path> is no model library:
    // <why>"); a run failure when RegisterUserModel passes out an error or returns 0.
    explicit ModelLibrary(const std::string& path, recording::Trace* trace = nullptr);
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    const std::string& path() const { return path_; }
    const ModelDeclaration& declaration() const { return declaration_; }
    // The definition name the library declared, or none.
    const std::optional<std::string>& model_name() const { return declaration_.def_name; }

    // The name this library exports at exactly this address, or "" when it exports none
    // there: how messages and traces name the callbacks the library installed.
    std::string exported_name_of(const void* address) const;

    // The two registration functions, for a host that drives an instance's raw callbacks
    // itself (ModelInstance does it for everyone else).
    const ModelEntryPoints& entry_points() const { return entry_points_; }

private:
    std::string path_;
    DynamicLibrary library_;
    ModelEntryPoints entry_points_;
    ModelDeclaration declaration_;
};

}  // namespace embedding

#endif
