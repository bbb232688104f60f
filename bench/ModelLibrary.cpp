#include "bench/ModelLibrary.h"

bool ModelLibrary::open()
{
    if (!library_.open(library_beside_program())) {
        error_ = library_.error();
        return false;
    }
    register_user_model_ =
        reinterpret_cast<REGISTERUSERMODELFCT>(library_.symbol("RegisterUserModel"));
    register_umodel_fct_ =
        reinterpret_cast<REGISTERUMODELFCT>(library_.symbol("RegisterUMODELFct"));
    if (register_user_model_ == nullptr || register_umodel_fct_ == nullptr) {
        error_ = library_.error();
        return false;
    }
    return true;
}

bool ModelLibrary::start(BareInstance& instance)
{
    BareDecl declaration;
    register_user_model_(0, &declaration);
    register_umodel_fct_(&instance);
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
