// What every host side of an instance shares: the callbacks the library installed, the
// directory getPATH hands over, and the list of the operations it implements.
#ifndef HARMONODE_HOSTS_RECORDING_HOSTANSWERS_H
#define HARMONODE_HOSTS_RECORDING_HOSTANSWERS_H

#include "host/VantorixUser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace recording {

struct InstalledCallbacks {
    UMODFCT prepare = nullptr;
    UMODFCT initialize = nullptr;
    UMODFCT simulate = nullptr;
    UMODFCT close = nullptr;
    UMODFCT validate = nullptr;
    UMODSERFCT serialize = nullptr;
};

// getPATH's answer: the directory in the buffer, cut to fit with its terminating zero
// (a host writes at most nSize bytes), and 1; 0 when there is none or no room at all.
inline std::int32_t copy_host_path(const std::optional<std::string>& directory, char* szBuffer,
                                   std::int32_t nSize)
{
    if (!directory || szBuffer == nullptr || nSize <= 0) return 0;
    const std::size_t copied = std::min(directory->size(), static_cast<std::size_t>(nSize) - 1);
    std::memcpy(szBuffer, directory->data(), copied);
    szBuffer[copied] = '\0';
    return 1;
}

// The declarations of every CModUser operation, for the classes that implement them all
// (the embedding layer's instance, the tracing layer, the recording host's answers).
#define HX_CMODUSER_OPERATIONS                                                                    \
    const char* GetDefName() override;                                                            \
    eAnlsType GetAnalysisType() override;                                                         \
    std::int32_t AddAvailableAnalysisType(eAnlsType eType, const char* szText) override;          \
    std::int32_t SetUMODPrepFct(UMODFCT pFct) override;                                           \
    std::int32_t SetUMODInitFct(UMODFCT pFct) override;                                           \
    std::int32_t SetUMODSimFct(UMODFCT pFct) override;                                            \
    std::int32_t SetUMODCloseFct(UMODFCT pFct) override;                                          \
    std::int32_t SetUMODValidFct(UMODFCT pFct) override;                                          \
    std::int32_t SetUMODSerializerFct(UMODSERFCT pFct) override;                                  \
    std::int32_t AddNode__c(const char* szName, const char* szNature) override;                   \
    std::int32_t AddNode_nc(const char* szName, const char* szDefault, std::int32_t nKind,        \
                            std::int32_t nFlags) override;                                        \
    std::int32_t AddNode_nc(const char* szName, double dDefault, std::int32_t nKind,              \
                            std::int32_t nFlags) override;                                        \
    std::int32_t SetDataTypeNode_nc(const char* szName, eDataType eType) override;                \
    std::int32_t SetUnitNameNode_nc(const char* szName, const char* szUnit,                       \
                                    const char* szQuantity) override;                             \
    void* AllocateUserDataMemory(std::uint32_t nSize) override;                                   \
    std::int32_t SetUserData(void* pData, std::uint32_t nSize) override;                          \
    void* GetUserData(std::uint32_t* pnSize) override;                                            \
    const char* GetValNode_ncFile(const char* szName) override;                                   \
    const char* GetNode_ncParam(const char* szName) override;                                     \
    std::int32_t SetSymbolicGSEntry(std::int32_t nRow, std::int32_t nColumn) override;            \
    std::int32_t SetRealGSEntry(std::int32_t nRow, std::int32_t nColumn, double dValue) override; \
    std::int32_t SetRealRSEntry(std::int32_t nRow, double dValue) override;                       \
    double GetSVVal(std::int32_t nIndex) override;                                                \
    double GetDSVVal(std::int32_t nIndex) override;                                               \
    std::int32_t SetValNode_nc(const char* szName, double dValue) override;                       \
    double GetSimulationTime() override;                                                          \
    std::int32_t ReportMessage(std::int32_t nKind, const char* szText) override;                  \
    std::int32_t GetHostPath(std::int32_t nKind, char* szBuffer, std::int32_t nSize) override;

}  // namespace recording

#endif
