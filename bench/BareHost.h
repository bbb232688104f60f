// The smallest host that drives an instance: it answers the library's questions from a few
// fields and keeps nothing of what the library writes except the three right sides and the
// last message. No trace, no strings built per call: a time step through it costs what the
// library's own code costs.
#ifndef HARMONODE_BENCH_BAREHOST_H
#define HARMONODE_BENCH_BAREHOST_H

#include "host/VantorixUser.h"
#include "hosts/recording/RecordingHost.h"  // InstalledCallbacks

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BareDecl final : public CUModDecl {
public:
    std::int32_t SetDefName(const char*) override { return 1; }
    std::int32_t SetModelType(eUModType) override { return 1; }
    std::int32_t SetSimPref(std::uint32_t) override { return 1; }
};

class BareInstance final : public CModUser {
public:
    // file_name: the "CH" parameter; source_type: the "TYPE" parameter.
    explicit BareInstance(std::string file_name, std::string source_type = "V_Src");

    double time = 0.0;
    double right_side[3] = {0.0, 0.0, 0.0};
    std::string last_message;

    InstalledCallbacks installed;  // what the library installed on this instance

    const char* GetDefName() override { return "Harmonode"; }
    eAnlsType GetAnalysisType() override { return ANLS_TYPE_0; }
    std::int32_t AddAvailableAnalysisType(eAnlsType, const char*) override { return 1; }
    std::int32_t SetUMODPrepFct(UMODFCT pFct) override { return install(installed.prepare, pFct); }
    std::int32_t SetUMODInitFct(UMODFCT pFct) override
    {
        return install(installed.initialize, pFct);
    }
    std::int32_t SetUMODSimFct(UMODFCT pFct) override { return install(installed.simulate, pFct); }
    std::int32_t SetUMODCloseFct(UMODFCT pFct) override { return install(installed.close, pFct); }
    std::int32_t SetUMODValidFct(UMODFCT pFct) override
    {
        return install(installed.validate, pFct);
    }
    std::int32_t SetUMODSerializerFct(UMODSERFCT pFct) override
    {
        installed.serialize = pFct;
        return 1;
    }
    std::int32_t AddNode__c(const char*, const char*) override { return 1; }
    std::int32_t AddNode_nc(const char*, const char*, std::int32_t, std::int32_t) override
    {
        return 1;
    }
    std::int32_t AddNode_nc(const char*, double, std::int32_t, std::int32_t) override { return 1; }
    std::int32_t SetDataTypeNode_nc(const char*, eDataType) override { return 1; }
    std::int32_t SetUnitNameNode_nc(const char*, const char*, const char*) override { return 1; }
    void* AllocateUserDataMemory(std::uint32_t nSize) override;
    std::int32_t SetUserData(void* pData, std::uint32_t nSize) override;
    void* GetUserData(std::uint32_t* pnSize) override;
    const char* GetValNode_ncFile(const char* szName) override;
    const char* GetNode_ncParam(const char* szName) override;
    std::int32_t SetSymbolicGSEntry(std::int32_t, std::int32_t) override { return 1; }
    std::int32_t SetRealGSEntry(std::int32_t, std::int32_t, double) override { return 1; }
    std::int32_t SetRealRSEntry(std::int32_t nRow, double dValue) override
    {
        if (nRow >= 0 && nRow < 3) right_side[nRow] = dValue;
        return 1;
    }
    double GetSVVal(std::int32_t) override { return 0.0; }
    double GetDSVVal(std::int32_t) override { return 0.0; }
    std::int32_t SetValNode_nc(const char*, double) override { return 1; }
    double GetSimulationTime() override { return time; }
    std::int32_t ReportMessage(std::int32_t nKind, const char* szText) override;
    // No host directory: names stay as given.
    std::int32_t GetHostPath(std::int32_t, char*, std::int32_t) override { return 0; }

private:
    static std::int32_t install(UMODFCT& slot, UMODFCT pFct)
    {
        slot = pFct;
        return 1;
    }

    std::string file_name_;
    std::string source_type_;
    std::vector<std::unique_ptr<unsigned char[]>> user_memory_;  // the host owns it
    void* user_data_ = nullptr;
    std::uint32_t user_data_size_ = 0;
};

#endif
