// The eight exported functions: the host's entry points, each handing over to the model's
// code at once.
#include "plugin/Exports.h"

#include "plugin/Initialisation.h"
#include "plugin/Registration.h"
#include "plugin/Run.h"
#include "plugin/StateArchive.h"

namespace {
// Defined below; the installers hand these very functions to the host.
const CModelCallbacks kExportedCallbacks = {
    &Prepare_Harmonode, &Initialize_Harmonode, &Simulate_Harmonode,
    &Close_Harmonode,   &Validate_Harmonode,   &Serialize_Harmonode,
};
}  // namespace

extern "C" {
std::int32_t RegisterUserModel(std::int32_t nIndex, CUModDecl* pDecl)
{
    return RegisterModel(nIndex, pDecl);
}
std::int32_t RegisterUMODELFct(CModUser* pInstance)
{
    return InstallCallbacks(pInstance, kExportedCallbacks);
}
std::int32_t Prepare_Harmonode(CModUser* pInstance)
{
    return DeclareInstance(pInstance);
}
std::int32_t Initialize_Harmonode(CModUser* pInstance)
{
    return InitializeInstance(pInstance);
}
std::int32_t Simulate_Harmonode(CModUser* pInstance)
{
    return SimulateInstance(pInstance);
}
std::int32_t Validate_Harmonode(CModUser* pInstance)
{
    return ValidateInstance(pInstance);
}
std::int32_t Close_Harmonode(CModUser* pInstance)
{
    return CloseInstance(pInstance);
}
std::int32_t Serialize_Harmonode(CArchive& archive, CModUser* pInstance)
{
    return SerializeInstance(archive, pInstance);
}
}
