#include "hosts/embedding/ModelLibrary.h"

#include "hosts/embedding/GuardedCall.h"
#include "hosts/program_kit/HostError.h"

#include <optional>

using program_kit::run_failure;
using program_kit::usage_error;
using recording::Trace;
using recording::TracingDecl;

namespace embedding {

namespace {

// Where the library's declaration of its model goes.
class DeclarationRecord final : public CUModDecl {
public:
    explicit DeclarationRecord(ModelDeclaration& declared) : declared_(declared) {}

    std::int32_t SetDefName(const char* szName) override
    {
        declared_.def_name = szName ? std::optional<std::string>(szName) : std::nullopt;
        return 1;
    }
    std::int32_t SetModelType(eUModType eType) override
    {
        declared_.model_type = static_cast<std::int32_t>(eType);
        return 1;
    }
    std::int32_t SetSimPref(std::uint32_t nPref) override
    {
        declared_.sim_pref = nPref;
        return 1;
    }

private:
    ModelDeclaration& declared_;
};

}  // namespace

ModelLibrary::ModelLibrary(const std::string& path, Trace* trace) : path_(path)
{
    if (!library_.open(path)) {
        throw usage_error("the library can not be loaded: " + library_.error());
    }
    if (!find_model_entry_points(library_, &entry_points_)) {
        throw usage_error(path + " is no model library: " + library_.error());
    }
    DeclarationRecord record(declaration_);
    std::optional<TracingDecl> tracer;
    if (trace != nullptr) tracer.emplace(record, *trace);
    CUModDecl* facing = tracer ? static_cast<CUModDecl*>(&*tracer) : &record;
    const std::int32_t status =
        guarded_call([] { return std::string("RegisterUserModel"); },
                     [&] { return entry_points_.register_user_model(0, facing); });
    if (status == 0) throw run_failure("RegisterUserModel returned 0");
}

std::string ModelLibrary::exported_name_of(const void* address) const
{
    return library_.exported_name_of(address);
}

}  // namespace embedding
