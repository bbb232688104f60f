#include "hosts/embedding/EmbeddedInstance.h"

#include <cstring>
#include <utility>

using recording::copy_host_path;

namespace embedding {

EmbeddedInstance::EmbeddedInstance(InstanceAnswers answers,
                                   std::function<void(const std::string&)> on_message)
    : answers_(std::move(answers)), on_message_(std::move(on_message))
{
}

void EmbeddedInstance::start_step(const StepInput& input)
{
    input_ = input;
    written_ = StepResult{};
    stray_row_.reset();
}

// --- identity and installers: asked once, before the first callback -------------------

const char* EmbeddedInstance::GetDefName()
{
    return answers_.def_name ? answers_.def_name->c_str() : nullptr;
}

eAnlsType EmbeddedInstance::GetAnalysisType()
{
    return answers_.analysis;
}

std::int32_t EmbeddedInstance::AddAvailableAnalysisType(eAnlsType, const char*)
{
    return 1;
}

#define HX_INSTALLER(Operation, Callback, field)            \
    std::int32_t EmbeddedInstance::Operation(Callback pFct) \
    {                                                       \
        installed_.field = pFct;                            \
        return 1;                                           \
    }
HX_INSTALLER(SetUMODPrepFct, UMODFCT, prepare)
HX_INSTALLER(SetUMODInitFct, UMODFCT, initialize)
HX_INSTALLER(SetUMODSimFct, UMODFCT, simulate)
HX_INSTALLER(SetUMODCloseFct, UMODFCT, close)
HX_INSTALLER(SetUMODValidFct, UMODFCT, validate)
HX_INSTALLER(SetUMODSerializerFct, UMODSERFCT, serialize)
#undef HX_INSTALLER

// --- declarations: the model's contract says what they are; a host needs none of them ---

std::int32_t EmbeddedInstance::AddNode__c(const char*, const char*)
{
    return 1;
}

std::int32_t EmbeddedInstance::AddNode_nc(const char*, const char*, std::int32_t, std::int32_t)
{
    return 1;
}

std::int32_t EmbeddedInstance::AddNode_nc(const char*, double, std::int32_t, std::int32_t)
{
    return 1;
}

std::int32_t EmbeddedInstance::SetDataTypeNode_nc(const char*, eDataType)
{
    return 1;
}

std::int32_t EmbeddedInstance::SetUnitNameNode_nc(const char*, const char*, const char*)
{
    return 1;
}

// --- user data ---------------------------------------------------------------------------

void* EmbeddedInstance::AllocateUserDataMemory(std::uint32_t nSize)
{
    if (!answers_.gives_memory) return nullptr;
    const std::size_t size = nSize == 0 ? 1 : nSize;
    // Filled with a pattern, not zeros: the library must initialise what it relies on.
    auto block = std::make_unique<std::uint8_t[]>(size);
    std::memset(block.get(), 0xA5, size);
    blocks_.push_back(std::move(block));
    return blocks_.back().get();
}

std::int32_t EmbeddedInstance::SetUserData(void* pData, std::uint32_t nSize)
{
    user_data_ = pData;
    user_data_size_ = nSize;
    return 1;
}

void* EmbeddedInstance::GetUserData(std::uint32_t* pnSize)
{
    if (pnSize != nullptr) *pnSize = user_data_size_;
    return user_data_;
}

// --- parameters --------------------------------------------------------------------------

const char* EmbeddedInstance::parameter(const char* name) const
{
    if (name == nullptr) return nullptr;
    const std::optional<std::string>* value = nullptr;
    if (std::strcmp(name, kParameterFile) == 0) value = &answers_.ch;
    if (std::strcmp(name, kParameterKind) == 0) value = &answers_.type;
    return value != nullptr && *value ? (*value)->c_str() : nullptr;
}

const char* EmbeddedInstance::GetValNode_ncFile(const char* szName)
{
    return parameter(szName);
}

const char* EmbeddedInstance::GetNode_ncParam(const char* szName)
{
    return parameter(szName);
}

// --- equation system ---------------------------------------------------------------------

std::int32_t EmbeddedInstance::SetSymbolicGSEntry(std::int32_t nRow, std::int32_t nColumn)
{
    positions_.emplace_back(nRow, nColumn);
    return 1;
}

std::int32_t EmbeddedInstance::SetRealGSEntry(std::int32_t nRow, std::int32_t nColumn,
                                              double dValue)
{
    values_.push_back({nRow, nColumn, dValue});
    return 1;
}

std::int32_t EmbeddedInstance::SetRealRSEntry(std::int32_t nRow, double dValue)
{
    if (nRow >= 0 && nRow < static_cast<std::int32_t>(kVariableCount)) {
        written_.right_sides[static_cast<std::size_t>(nRow)] = dValue;
    } else if (!stray_row_) {
        stray_row_ = nRow;
    }
    return 1;
}

double EmbeddedInstance::GetSVVal(std::int32_t nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<std::int32_t>(kVariableCount)
               ? input_.values[static_cast<std::size_t>(nIndex)]
               : 0.0;
}

double EmbeddedInstance::GetDSVVal(std::int32_t nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<std::int32_t>(kVariableCount)
               ? input_.derivatives[static_cast<std::size_t>(nIndex)]
               : 0.0;
}

std::int32_t EmbeddedInstance::SetValNode_nc(const char* szName, double dValue)
{
    if (szName == nullptr) return 1;
    // The model sets its outputs in their order: the search starts after the last one.
    for (std::size_t tried = 0; tried < kOutputCount; ++tried) {
        const std::size_t k = (next_output_ + tried) % kOutputCount;
        if (std::strcmp(szName, kOutputs[k].m_szName) == 0) {
            written_.outputs[k] = dValue;
            next_output_ = k + 1;
            break;
        }
    }
    return 1;
}

// --- the simulation ----------------------------------------------------------------------

double EmbeddedInstance::GetSimulationTime()
{
    return input_.time;
}

std::int32_t EmbeddedInstance::ReportMessage(std::int32_t, const char* szText)
{
    if (on_message_) on_message_(szText != nullptr ? szText : "");
    return 1;
}

std::int32_t EmbeddedInstance::GetHostPath(std::int32_t, char* szBuffer, std::int32_t nSize)
{
    return copy_host_path(answers_.host_directory, szBuffer, nSize);
}

}  // namespace embedding
