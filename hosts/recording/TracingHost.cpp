#include "hosts/recording/TracingHost.h"

#include "hosts/recording/TraceFormat.h"

namespace recording {

using trace::number;
using trace::pointer;
using trace::quoted;

// Takes the line by value so that it can be moved into lines_. The mirror and the kept list are
// independent of each other.
void Trace::add(std::string line)
{
    // The mirror must be written first, because the move below leaves line without its text.
    if (mirror_ != nullptr) {
        std::fputs(line.c_str(), mirror_);
        std::fputc('\n', mirror_);
        // Flushed after every line, so the last call is already written out if the process dies
        // inside it.
        std::fflush(mirror_);
    }
    if (kept_) lines_.push_back(std::move(line));
}

namespace {
// 64 bits hold both the signed and the unsigned 32-bit arguments: a size of 4294967295 prints as
// that and not as -1.
std::string integer(std::int64_t value)
{
    return std::to_string(value);
}
}  // namespace

// --- declaration record ----------------------------------------------------------------

std::int32_t TracingDecl::SetDefName(const char* szName)
{
    if (trace_.on()) trace_.add("SetDefName " + quoted(szName));
    return inner_.SetDefName(szName);
}

std::int32_t TracingDecl::SetModelType(eUModType eType)
{
    if (trace_.on()) trace_.add("SetModelType " + integer(eType));
    return inner_.SetModelType(eType);
}

std::int32_t TracingDecl::SetSimPref(std::uint32_t nPref)
{
    // The argument is unsigned and widens to 64 bits without changing its value.
    if (trace_.on()) trace_.add("SetSimPref " + integer(nPref));
    return inner_.SetSimPref(nPref);
}

// --- instance ----------------------------------------------------------------------------

std::string TracingInstance::callback_name(const void* address) const
{
    // Three outcomes: null for no callback, the namer's text when it knows the address, and ptr
    // when there is no namer or it returns an empty text.
    if (address == nullptr) return "null";
    std::string name = namer_ ? namer_(address) : std::string();
    return name.empty() ? "ptr" : name;
}

const char* TracingInstance::GetDefName()
{
    // A query without arguments leaves just its name; the text returned does not appear in the
    // trace.
    if (trace_.on()) trace_.add("GetDefName");
    return inner_.GetDefName();
}

eAnlsType TracingInstance::GetAnalysisType()
{
    if (trace_.on()) trace_.add("GetAnalysisType");
    return inner_.GetAnalysisType();
}

std::int32_t TracingInstance::AddAvailableAnalysisType(eAnlsType eType, const char* szText)
{
    if (trace_.on())
        trace_.add("AddAvailableAnalysisType " + integer(eType) + " " + quoted(szText));
    return inner_.AddAvailableAnalysisType(eType, szText);
}

// #Operation " " joins two literals, giving for instance "SetUMODSimFct " before the callback's
// name. The cast to const void* serves only to look up that name; the inner object gets the
// original function pointer.
#define HX_TRACED_INSTALLER(Operation, Callback)                                             \
    std::int32_t TracingInstance::Operation(Callback pFct)                                   \
    {                                                                                        \
        if (trace_.on())                                                                     \
            trace_.add(#Operation " " + callback_name(reinterpret_cast<const void*>(pFct))); \
        return inner_.Operation(pFct);                                                       \
    }
HX_TRACED_INSTALLER(SetUMODPrepFct, UMODFCT)
HX_TRACED_INSTALLER(SetUMODInitFct, UMODFCT)
HX_TRACED_INSTALLER(SetUMODSimFct, UMODFCT)
HX_TRACED_INSTALLER(SetUMODCloseFct, UMODFCT)
HX_TRACED_INSTALLER(SetUMODValidFct, UMODFCT)
HX_TRACED_INSTALLER(SetUMODSerializerFct, UMODSERFCT)
#undef HX_TRACED_INSTALLER

std::int32_t TracingInstance::AddNode__c(const char* szName, const char* szNature)
{
    // Both texts may be null here: a null nature prints as null without quotes, so it differs from
    // a nature spelled "null".
    if (trace_.on()) trace_.add("AddNode__c " + quoted(szName) + " " + quoted(szNature));
    return inner_.AddNode__c(szName, szNature);
}

std::int32_t TracingInstance::AddNode_nc(const char* szName, const char* szDefault,
                                         std::int32_t nKind, std::int32_t nFlags)
{
    // Both overloads trace under the same name and differ in the default: a text default of 5
    // prints as "5" in quotes, a numeric one as 5 without them.
    if (trace_.on())
        trace_.add("AddNode_nc " + quoted(szName) + " " + quoted(szDefault) + " " + integer(nKind) +
                   " " + integer(nFlags));
    return inner_.AddNode_nc(szName, szDefault, nKind, nFlags);
}

std::int32_t TracingInstance::AddNode_nc(const char* szName, double dDefault, std::int32_t nKind,
                                         std::int32_t nFlags)
{
    if (trace_.on())
        trace_.add("AddNode_nc " + quoted(szName) + " " + number(dDefault) + " " + integer(nKind) +
                   " " + integer(nFlags));
    return inner_.AddNode_nc(szName, dDefault, nKind, nFlags);
}

std::int32_t TracingInstance::SetDataTypeNode_nc(const char* szName, eDataType eType)
{
    if (trace_.on()) trace_.add("SetDataTypeNode_nc " + quoted(szName) + " " + integer(eType));
    return inner_.SetDataTypeNode_nc(szName, eType);
}

std::int32_t TracingInstance::SetUnitNameNode_nc(const char* szName, const char* szUnit,
                                                 const char* szQuantity)
{
    if (trace_.on())
        trace_.add("SetUnitNameNode_nc " + quoted(szName) + " " + quoted(szUnit) + " " +
                   quoted(szQuantity));
    return inner_.SetUnitNameNode_nc(szName, szUnit, szQuantity);
}

void* TracingInstance::AllocateUserDataMemory(std::uint32_t nSize)
{
    // Records the size asked for, before it is known whether the inner object gives any memory.
    if (trace_.on()) trace_.add("AllocateUserDataMemory " + integer(nSize));
    return inner_.AllocateUserDataMemory(nSize);
}

std::int32_t TracingInstance::SetUserData(void* pData, std::uint32_t nSize)
{
    // An address would differ from run to run, so only ptr or null is printed, which keeps traces
    // comparable.
    if (trace_.on()) trace_.add("SetUserData " + pointer(pData) + " " + integer(nSize));
    return inner_.SetUserData(pData, nSize);
}

void* TracingInstance::GetUserData(std::uint32_t* pnSize)
{
    // Shows whether a size was asked for. The size itself is filled in by the inner call, after
    // the line is written.
    if (trace_.on()) trace_.add("GetUserData " + pointer(pnSize));
    return inner_.GetUserData(pnSize);
}

const char* TracingInstance::GetValNode_ncFile(const char* szName)
{
    if (trace_.on()) trace_.add("GetValNode_ncFile " + quoted(szName));
    return inner_.GetValNode_ncFile(szName);
}

const char* TracingInstance::GetNode_ncParam(const char* szName)
{
    if (trace_.on()) trace_.add("GetNode_ncParam " + quoted(szName));
    return inner_.GetNode_ncParam(szName);
}

std::int32_t TracingInstance::SetSymbolicGSEntry(std::int32_t nRow, std::int32_t nColumn)
{
    if (trace_.on()) trace_.add("SetSymbolicGSEntry " + integer(nRow) + " " + integer(nColumn));
    return inner_.SetSymbolicGSEntry(nRow, nColumn);
}

std::int32_t TracingInstance::SetRealGSEntry(std::int32_t nRow, std::int32_t nColumn, double dValue)
{
    // Row, column, value: an entry of 0.5 at row 0, column 1 gives "SetRealGSEntry 0 1 0.5".
    if (trace_.on())
        trace_.add("SetRealGSEntry " + integer(nRow) + " " + integer(nColumn) + " " +
                   number(dValue));
    return inner_.SetRealGSEntry(nRow, nColumn, dValue);
}

std::int32_t TracingInstance::SetRealRSEntry(std::int32_t nRow, double dValue)
{
    if (trace_.on()) trace_.add("SetRealRSEntry " + integer(nRow) + " " + number(dValue));
    return inner_.SetRealRSEntry(nRow, dValue);
}

double TracingInstance::GetSVVal(std::int32_t nIndex)
{
    // The index is traced as passed, so one outside the inner object's range is visible here even
    // though the answer may be a plain 0.0.
    if (trace_.on()) trace_.add("GetSVVal " + integer(nIndex));
    return inner_.GetSVVal(nIndex);
}

double TracingInstance::GetDSVVal(std::int32_t nIndex)
{
    if (trace_.on()) trace_.add("GetDSVVal " + integer(nIndex));
    return inner_.GetDSVVal(nIndex);
}

std::int32_t TracingInstance::SetValNode_nc(const char* szName, double dValue)
{
    // The value goes through number, so a NaN or an infinity is still written as readable text.
    if (trace_.on()) trace_.add("SetValNode_nc " + quoted(szName) + " " + number(dValue));
    return inner_.SetValNode_nc(szName, dValue);
}

double TracingInstance::GetSimulationTime()
{
    // The traced name differs from the method's name; anything that searches or compares traces
    // relies on this spelling.
    if (trace_.on()) trace_.add("getISIM_BASE");
    return inner_.GetSimulationTime();
}

std::int32_t TracingInstance::ReportMessage(std::int32_t nKind, const char* szText)
{
    // quoted turns a line break in the message into \x0A, so even a message of several lines takes
    // one line of the trace.
    if (trace_.on()) trace_.add("Report2Sim " + integer(nKind) + " " + quoted(szText));
    return inner_.ReportMessage(nKind, szText);
}

std::int32_t TracingInstance::GetHostPath(std::int32_t nKind, char* szBuffer, std::int32_t nSize)
{
    // The buffer has not been filled yet, so only its presence and size are traced, and the
    // directory stays out of the trace.
    if (trace_.on())
        trace_.add("getPATH " + integer(nKind) + " " + pointer(szBuffer) + " " + integer(nSize));
    return inner_.GetHostPath(nKind, szBuffer, nSize);
}

}  // namespace recording
