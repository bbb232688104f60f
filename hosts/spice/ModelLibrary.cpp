/*
 * Loads the library, finds its entry points and runs its registration once against a recording
 * declaration, from which only the definition name is kept. Each step needs the one before it, and
 * a failure of any leaves as a SimError.
 */
#include "hosts/spice/ModelLibrary.h"

#include "hosts/recording/RecordingHost.h"
#include "hosts/sim/SimError.h"

ModelLibrary::ModelLibrary(const std::string& path)
{
    if (!library_.open(path)) {
        throw SimError(kExitUsage, "the library can not be loaded: " + library_.error());
    }
    if (!find_model_entry_points(library_, &entry_points_)) {
        throw SimError(kExitUsage, "the library can not be used: " + library_.error());
    }

    Trace trace;
    trace.set_on(false);
    RecordingDecl declaration(trace);
    try {
        entry_points_.register_user_model(0, &declaration);
    } catch (const std::exception& error) {
        // Keeps the library's own text; the handler below covers thrown objects that carry none.
        throw SimError(kExitRunFailed,
                       std::string("an error passed out of RegisterUserModel: ") + error.what());
    } catch (...) {
        throw SimError(kExitRunFailed, "an error passed out of RegisterUserModel");
    }
    if (!declaration.def_name) throw SimError(kExitRunFailed, "the library declared no model");
    model_name_ = *declaration.def_name;
}
