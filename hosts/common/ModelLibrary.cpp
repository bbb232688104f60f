#include "hosts/common/ModelLibrary.h"

#include "hosts/common/GuardedCall.h"
#include "hosts/common/HostError.h"

ModelLibrary::ModelLibrary(const std::string& path, Trace* trace) : path_(path)
{
    if (!library_.open(path)) {
        throw usage_error("the library can not be loaded: " + library_.error());
    }
    if (!find_model_entry_points(library_, &entry_points_)) {
        throw usage_error(path + " is no model library: " + library_.error());
    }
    Trace silent;
    silent.set_on(false);
    RecordingDecl declaration(trace != nullptr ? *trace : silent);
    const std::int32_t status =
        guarded_call([] { return std::string("RegisterUserModel"); },
                     [&] { return entry_points_.register_user_model(0, &declaration); });
    if (status == 0) throw run_failure("RegisterUserModel returned 0");
    declaration_.def_name = declaration.def_name;
    declaration_.model_type = declaration.model_type;
    declaration_.sim_pref = declaration.sim_pref;
}

std::string ModelLibrary::exported_name_of(const void* address) const
{
    return library_.exported_name_of(address);
}
