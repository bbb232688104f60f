#include "hosts/recording/RecordingHost.h"

#include <algorithm>
#include <cstring>

namespace recording {

// --- declaration record ----------------------------------------------------------------

std::int32_t RecordingDecl::Record::SetDefName(const char* szName)
{
    // Null becomes nullopt, which keeps it apart from an empty name; a std::string must not be
    // built from null.
    kept_.def_name = szName ? std::optional<std::string>(szName) : std::nullopt;
    return 1;
}

std::int32_t RecordingDecl::Record::SetModelType(eUModType eType)
{
    kept_.model_type = static_cast<std::int32_t>(eType);
    return 1;
}

std::int32_t RecordingDecl::Record::SetSimPref(std::uint32_t nPref)
{
    kept_.sim_pref = nPref;
    return 1;
}

// --- instance ----------------------------------------------------------------------------

RecordingInstance::RecordingInstance(Trace& trace)
    : TracingInstance(answers_, trace,
                      [this](const void* address) { return callback_name(address); }),
      answers_(*this)
{
}

// Looks in callback_names first and asks name_callback only for an address not listed there. An
// empty result makes the tracing layer print ptr.
std::string RecordingInstance::callback_name(const void* address) const
{
    for (const auto& [known, name] : callback_names) {
        if (known == address) return name;
    }
    return name_callback ? name_callback(address) : std::string();
}

using Answers = RecordingInstance::Answers;

// The key is the text each operation passes here, so "AddNode_nc" in rejected refuses both
// overloads.
std::int32_t Answers::answer(const char* operation) const
{
    return kept_.rejected.count(operation) != 0 ? 0 : 1;
}

// Gives null for a null name, an absent entry or a nullopt entry, but a pointer to "" for an empty
// value. The pointer aims into the map's string and holds only until that entry is changed or
// removed.
const char* Answers::parameter(const char* name) const
{
    if (name == nullptr) return nullptr;
    const auto found = kept_.parameters.find(name);
    if (found == kept_.parameters.end() || !found->second) return nullptr;
    return found->second->c_str();
}

const char* Answers::GetDefName()
{
    return kept_.def_name ? kept_.def_name->c_str() : nullptr;
}

eAnlsType Answers::GetAnalysisType()
{
    return kept_.analysis_type;
}

std::int32_t Answers::AddAvailableAnalysisType(eAnlsType, const char*)
{
    return answer("AddAvailableAnalysisType");
}

// decltype takes the callback type from the field, so one macro serves both UMODFCT and
// UMODSERFCT; #Operation makes the key for rejected.
#define HX_INSTALLER(Operation, field)                                    \
    std::int32_t Answers::Operation(decltype(kept_.installed.field) pFct) \
    {                                                                     \
        kept_.installed.field = pFct;                                     \
        return answer(#Operation);                                        \
    }
HX_INSTALLER(SetUMODPrepFct, prepare)
HX_INSTALLER(SetUMODInitFct, initialize)
HX_INSTALLER(SetUMODSimFct, simulate)
HX_INSTALLER(SetUMODCloseFct, close)
HX_INSTALLER(SetUMODValidFct, validate)
HX_INSTALLER(SetUMODSerializerFct, serialize)
#undef HX_INSTALLER

std::int32_t Answers::AddNode__c(const char* szName, const char*)
{
    // A null name is kept as an empty one, so declared still has one entry per call, in call
    // order.
    kept_.declared.push_back(szName ? szName : "");
    return answer("AddNode__c");
}

std::int32_t Answers::AddNode_nc(const char* szName, const char*, std::int32_t, std::int32_t)
{
    kept_.declared.push_back(szName ? szName : "");
    return answer("AddNode_nc");
}

std::int32_t Answers::AddNode_nc(const char* szName, double, std::int32_t, std::int32_t)
{
    kept_.declared.push_back(szName ? szName : "");
    return answer("AddNode_nc");
}

std::int32_t Answers::SetDataTypeNode_nc(const char*, eDataType)
{
    return answer("SetDataTypeNode_nc");
}

std::int32_t Answers::SetUnitNameNode_nc(const char*, const char*, const char*)
{
    return answer("SetUnitNameNode_nc");
}

void* Answers::AllocateUserDataMemory(std::uint32_t nSize)
{
    if (!kept_.gives_memory) return nullptr;
    // Filled with a pattern, not zeros: the library must initialise what it relies on.
    auto block = std::make_unique<std::uint8_t[]>(nSize == 0 ? 1 : nSize);
    // A request for 0 bytes gets a block of 1, and the fill must use the same size as the
    // allocation.
    std::memset(block.get(), 0xA5, nSize == 0 ? 1 : nSize);
    // Moving the owner leaves the block's address unchanged, even when blocks_ grows later; the
    // memory lives as long as this object.
    blocks_.push_back(std::move(block));
    return blocks_.back().get();
}

std::int32_t Answers::SetUserData(void* pData, std::uint32_t nSize)
{
    kept_.user_data = pData;
    kept_.user_data_size = nSize;
    return answer("SetUserData");
}

void* Answers::GetUserData(std::uint32_t* pnSize)
{
    // After SetUserData with size 64, a reported_size of 16 makes this report 16 while the pointer
    // returned stays the same.
    if (pnSize != nullptr) {
        *pnSize = kept_.reported_size ? *kept_.reported_size : kept_.user_data_size;
    }
    return kept_.user_data;
}

const char* Answers::GetValNode_ncFile(const char* szName)
{
    return parameter(szName);
}

const char* Answers::GetNode_ncParam(const char* szName)
{
    return parameter(szName);
}

std::int32_t Answers::SetSymbolicGSEntry(std::int32_t nRow, std::int32_t nColumn)
{
    kept_.symbolic_entries.emplace_back(nRow, nColumn);
    return answer("SetSymbolicGSEntry");
}

std::int32_t Answers::SetRealGSEntry(std::int32_t nRow, std::int32_t nColumn, double dValue)
{
    kept_.real_entries.emplace_back(nRow, nColumn, dValue);
    return answer("SetRealGSEntry");
}

std::int32_t Answers::SetRealRSEntry(std::int32_t nRow, double dValue)
{
    // A later value for the same row replaces the earlier one, whereas the matrix entries above
    // are appended, duplicates included.
    kept_.right_sides[nRow] = dValue;
    return answer("SetRealRSEntry");
}

double Answers::GetSVVal(std::int32_t nIndex)
{
    // Indexes 0 to 2 read the array; -1 or 3 gives 0.0 instead of reading outside it.
    return nIndex >= 0 && nIndex < 3 ? kept_.state[nIndex] : 0.0;
}

double Answers::GetDSVVal(std::int32_t nIndex)
{
    return nIndex >= 0 && nIndex < 3 ? kept_.derivative[nIndex] : 0.0;
}

std::int32_t Answers::SetValNode_nc(const char* szName, double dValue)
{
    // A null name cannot be a map key, so the value is dropped, yet the answer is the same as for
    // a named output.
    if (szName != nullptr) kept_.outputs[szName] = dValue;
    return answer("SetValNode_nc");
}

double Answers::GetSimulationTime()
{
    return kept_.time;
}

std::int32_t Answers::ReportMessage(std::int32_t, const char* szText)
{
    kept_.messages.push_back(szText ? szText : "");
    // Calling an empty std::function would throw, hence the test. The callback gets a reference
    // into messages, so it must not use that reference after changing the vector.
    if (kept_.message_callback) kept_.message_callback(kept_.messages.back());
    // The key in rejected is the name used in the trace, not the method's name.
    return answer("Report2Sim");
}

std::int32_t Answers::GetHostPath(std::int32_t, char* szBuffer, std::int32_t nSize)
{
    return copy_host_path(kept_.host_path, szBuffer, nSize);
}

}  // namespace recording
