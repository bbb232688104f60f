#include "hosts/recording/RecordingHost.h"

#include "hosts/recording/TraceFormat.h"

#include <algorithm>
#include <cstring>

using trace::number;
using trace::pointer;
using trace::quoted;

void Trace::add(std::string line)
{
    if (mirror_ != nullptr) {
        std::fputs(line.c_str(), mirror_);
        std::fputc('\n', mirror_);
        std::fflush(mirror_);
    }
    if (kept_) lines_.push_back(std::move(line));
}

// --- declaration record ----------------------------------------------------------------

std::int32_t RecordingDecl::SetDefName(const char* szName)
{
    if (trace_.on()) trace_.add("SetDefName " + quoted(szName));
    def_name = szName ? std::optional<std::string>(szName) : std::nullopt;
    return 1;
}

std::int32_t RecordingDecl::SetModelType(eUModType eType)
{
    if (trace_.on()) trace_.add("SetModelType " + std::to_string(static_cast<std::int32_t>(eType)));
    model_type = static_cast<std::int32_t>(eType);
    return 1;
}

std::int32_t RecordingDecl::SetSimPref(std::uint32_t nPref)
{
    if (trace_.on()) trace_.add("SetSimPref " + std::to_string(nPref));
    sim_pref = nPref;
    return 1;
}

// --- instance ----------------------------------------------------------------------------

std::string RecordingInstance::callback_name(const void* address) const
{
    if (address == nullptr) return "null";
    for (const auto& [known, name] : callback_names) {
        if (known == address) return name;
    }
    if (name_callback) {
        std::string name = name_callback(address);
        if (!name.empty()) return name;
    }
    return "ptr";
}

std::int32_t RecordingInstance::answer(const char* operation) const
{
    return rejected.count(operation) != 0 ? 0 : 1;
}

const char* RecordingInstance::parameter(const char* name) const
{
    if (name == nullptr) return nullptr;
    const auto found = parameters.find(name);
    if (found == parameters.end() || !found->second) return nullptr;
    return found->second->c_str();
}

const char* RecordingInstance::GetDefName()
{
    if (trace_.on()) trace_.add("GetDefName");
    return def_name ? def_name->c_str() : nullptr;
}

eAnlsType RecordingInstance::GetAnalysisType()
{
    if (trace_.on()) trace_.add("GetAnalysisType");
    return analysis_type;
}

std::int32_t RecordingInstance::AddAvailableAnalysisType(eAnlsType eType, const char* szText)
{
    if (trace_.on())
        trace_.add("AddAvailableAnalysisType " + std::to_string(static_cast<std::int32_t>(eType)) +
                   " " + quoted(szText));
    return answer("AddAvailableAnalysisType");
}

#define HX_INSTALLER(Operation, field)                                                       \
    std::int32_t RecordingInstance::Operation(decltype(installed.field) pFct)                \
    {                                                                                        \
        if (trace_.on())                                                                     \
            trace_.add(#Operation " " + callback_name(reinterpret_cast<const void*>(pFct))); \
        installed.field = pFct;                                                              \
        return answer(#Operation);                                                           \
    }
HX_INSTALLER(SetUMODPrepFct, prepare)
HX_INSTALLER(SetUMODInitFct, initialize)
HX_INSTALLER(SetUMODSimFct, simulate)
HX_INSTALLER(SetUMODCloseFct, close)
HX_INSTALLER(SetUMODValidFct, validate)
HX_INSTALLER(SetUMODSerializerFct, serialize)
#undef HX_INSTALLER

std::int32_t RecordingInstance::AddNode__c(const char* szName, const char* szNature)
{
    if (trace_.on()) trace_.add("AddNode__c " + quoted(szName) + " " + quoted(szNature));
    declared.push_back(szName ? szName : "");
    return answer("AddNode__c");
}

std::int32_t RecordingInstance::AddNode_nc(const char* szName, const char* szDefault,
                                           std::int32_t nKind, std::int32_t nFlags)
{
    if (trace_.on())
        trace_.add("AddNode_nc " + quoted(szName) + " " + quoted(szDefault) + " " +
                   std::to_string(nKind) + " " + std::to_string(nFlags));
    declared.push_back(szName ? szName : "");
    return answer("AddNode_nc");
}

std::int32_t RecordingInstance::AddNode_nc(const char* szName, double dDefault, std::int32_t nKind,
                                           std::int32_t nFlags)
{
    if (trace_.on())
        trace_.add("AddNode_nc " + quoted(szName) + " " + number(dDefault) + " " +
                   std::to_string(nKind) + " " + std::to_string(nFlags));
    declared.push_back(szName ? szName : "");
    return answer("AddNode_nc");
}

std::int32_t RecordingInstance::SetDataTypeNode_nc(const char* szName, eDataType eType)
{
    if (trace_.on())
        trace_.add("SetDataTypeNode_nc " + quoted(szName) + " " +
                   std::to_string(static_cast<std::int32_t>(eType)));
    return answer("SetDataTypeNode_nc");
}

std::int32_t RecordingInstance::SetUnitNameNode_nc(const char* szName, const char* szUnit,
                                                   const char* szQuantity)
{
    if (trace_.on())
        trace_.add("SetUnitNameNode_nc " + quoted(szName) + " " + quoted(szUnit) + " " +
                   quoted(szQuantity));
    return answer("SetUnitNameNode_nc");
}

void* RecordingInstance::AllocateUserDataMemory(std::uint32_t nSize)
{
    if (trace_.on()) trace_.add("AllocateUserDataMemory " + std::to_string(nSize));
    if (!gives_memory) return nullptr;
    // Filled with a pattern, not zeros: the library must initialise what it relies on.
    auto block = std::make_unique<std::uint8_t[]>(nSize == 0 ? 1 : nSize);
    std::memset(block.get(), 0xA5, nSize == 0 ? 1 : nSize);
    blocks_.push_back(std::move(block));
    return blocks_.back().get();
}

std::int32_t RecordingInstance::SetUserData(void* pData, std::uint32_t nSize)
{
    if (trace_.on()) trace_.add("SetUserData " + pointer(pData) + " " + std::to_string(nSize));
    user_data = pData;
    user_data_size = nSize;
    return answer("SetUserData");
}

void* RecordingInstance::GetUserData(std::uint32_t* pnSize)
{
    if (trace_.on()) trace_.add("GetUserData " + pointer(pnSize));
    if (pnSize != nullptr) *pnSize = reported_size ? *reported_size : user_data_size;
    return user_data;
}

const char* RecordingInstance::GetValNode_ncFile(const char* szName)
{
    if (trace_.on()) trace_.add("GetValNode_ncFile " + quoted(szName));
    return parameter(szName);
}

const char* RecordingInstance::GetNode_ncParam(const char* szName)
{
    if (trace_.on()) trace_.add("GetNode_ncParam " + quoted(szName));
    return parameter(szName);
}

std::int32_t RecordingInstance::SetSymbolicGSEntry(std::int32_t nRow, std::int32_t nColumn)
{
    if (trace_.on())
        trace_.add("SetSymbolicGSEntry " + std::to_string(nRow) + " " + std::to_string(nColumn));
    symbolic_entries.emplace_back(nRow, nColumn);
    return answer("SetSymbolicGSEntry");
}

std::int32_t RecordingInstance::SetRealGSEntry(std::int32_t nRow, std::int32_t nColumn,
                                               double dValue)
{
    if (trace_.on())
        trace_.add("SetRealGSEntry " + std::to_string(nRow) + " " + std::to_string(nColumn) + " " +
                   number(dValue));
    real_entries.emplace_back(nRow, nColumn, dValue);
    return answer("SetRealGSEntry");
}

std::int32_t RecordingInstance::SetRealRSEntry(std::int32_t nRow, double dValue)
{
    if (trace_.on()) trace_.add("SetRealRSEntry " + std::to_string(nRow) + " " + number(dValue));
    right_sides[nRow] = dValue;
    return answer("SetRealRSEntry");
}

double RecordingInstance::GetSVVal(std::int32_t nIndex)
{
    if (trace_.on()) trace_.add("GetSVVal " + std::to_string(nIndex));
    return nIndex >= 0 && nIndex < 3 ? state[nIndex] : 0.0;
}

double RecordingInstance::GetDSVVal(std::int32_t nIndex)
{
    if (trace_.on()) trace_.add("GetDSVVal " + std::to_string(nIndex));
    return nIndex >= 0 && nIndex < 3 ? derivative[nIndex] : 0.0;
}

std::int32_t RecordingInstance::SetValNode_nc(const char* szName, double dValue)
{
    if (trace_.on()) trace_.add("SetValNode_nc " + quoted(szName) + " " + number(dValue));
    if (szName != nullptr) outputs[szName] = dValue;
    return answer("SetValNode_nc");
}

double RecordingInstance::GetSimulationTime()
{
    if (trace_.on()) trace_.add("getISIM_BASE");
    return time;
}

std::int32_t RecordingInstance::ReportMessage(std::int32_t nKind, const char* szText)
{
    if (trace_.on()) trace_.add("Report2Sim " + std::to_string(nKind) + " " + quoted(szText));
    messages.push_back(szText ? szText : "");
    if (message_callback) message_callback(messages.back());
    return answer("Report2Sim");
}

std::int32_t RecordingInstance::GetHostPath(std::int32_t nKind, char* szBuffer, std::int32_t nSize)
{
    if (trace_.on())
        trace_.add("getPATH " + std::to_string(nKind) + " " + pointer(szBuffer) + " " +
                   std::to_string(nSize));
    if (!host_path || szBuffer == nullptr || nSize <= 0) return 0;
    // A host writes at most nSize bytes, terminating zero included.
    const std::size_t nCopied = std::min(host_path->size(), static_cast<std::size_t>(nSize) - 1);
    std::memcpy(szBuffer, host_path->data(), nCopied);
    szBuffer[nCopied] = '\0';
    return 1;
}
