#include "hosts/spice/ModelLibrary.h"

#include "hosts/recording/RecordingHost.h"
#include "hosts/sim/SimError.h"

ModelLibrary::ModelLibrary(const std::string& path)
{
    if (!library_.open(path)) {
        throw SimError(kExitUsage, "the library can not be loaded: " + library_.error());
    }
    auto* register_model =
        reinterpret_cast<REGISTERUSERMODELFCT>(library_.symbol("RegisterUserModel"));
    register_instance_ = reinterpret_cast<REGISTERUMODELFCT>(library_.symbol("RegisterUMODELFct"));
    if (register_model == nullptr || register_instance_ == nullptr) {
        throw SimError(kExitUsage, "the library can not be used: " + library_.error());
    }

    Trace trace;
    trace.set_on(false);
    RecordingDecl declaration(trace);
    try {
        register_model(0, &declaration);
    } catch (const std::exception& error) {
        throw SimError(kExitRunFailed,
                       std::string("an error passed out of RegisterUserModel: ") + error.what());
    } catch (...) {
        throw SimError(kExitRunFailed, "an error passed out of RegisterUserModel");
    }
    if (!declaration.def_name) throw SimError(kExitRunFailed, "the library declared no model");
    model_name_ = *declaration.def_name;
}
