// The embedding layer's own host side of one instance (ModelInstance.h drives it).
//
// Everything the library asks is answered from fixed places set once (the instance's
// parameters, the host's directory) and from the step's input; everything a time step
// writes is kept in fixed places, by row and by the model's outputs (host/HarmonodeModel.h).
// So a step costs the host no allocation, no lookup by text and no trace: about what the
// library's own code costs. A trace is a layer put around it (hosts/recording/TracingHost.h).
#ifndef HARMONODE_HOSTS_COMMON_EMBEDDEDINSTANCE_H
#define HARMONODE_HOSTS_COMMON_EMBEDDEDINSTANCE_H

#include "host/HarmonodeModel.h"
#include "host/VantorixUser.h"
#include "hosts/common/MatrixCheck.h"
#include "hosts/recording/HostAnswers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the host hands to one evaluation of a time point.
struct StepInput {
    double time = 0.0;
    std::array<double, kVariableCount> values{};       // GetSVVal of each variable
    std::array<double, kVariableCount> derivatives{};  // GetDSVVal of each variable
};

// What the library wrote in that evaluation; nothing where it wrote nothing.
struct StepResult {
    std::array<std::optional<double>, kVariableCount> right_sides;  // by row
    std::array<std::optional<double>, kOutputCount> outputs;        // by eModelOutput
    std::optional<double> source_value;  // e(t) = -r of the source's row (kSourceRow)
};

// What the instance is answered for its whole life.
struct InstanceAnswers {
    std::optional<std::string> def_name;        // GetDefName (none: null)
    eAnlsType analysis = ANLS_TYPE_0;           // GetAnalysisType
    std::optional<std::string> ch;              // the parameter "CH" (none: null)
    std::optional<std::string> type;            // the parameter "TYPE" (none: null)
    std::optional<std::string> host_directory;  // getPATH (none: it answers 0)
    bool gives_memory = true;                   // false: AllocateUserDataMemory answers null
};

class EmbeddedInstance final : public CModUser {
public:
    // on_message receives each Report2Sim text as it arrives.
    EmbeddedInstance(InstanceAnswers answers, std::function<void(const std::string&)> on_message);
    EmbeddedInstance(const EmbeddedInstance&) = delete;
    EmbeddedInstance& operator=(const EmbeddedInstance&) = delete;

    // Sets the step's answers and forgets what the previous step wrote.
    void start_step(const StepInput& input);
    // What the library wrote since start_step (source_value not yet derived).
    const StepResult& written() const { return written_; }
    // The first row outside the three variables that the library wrote a right side in.
    const std::optional<std::int32_t>& stray_row() const { return stray_row_; }

    const InstalledCallbacks& installed() const { return installed_; }
    // The matrix positions the library declared and the values it set, in its order.
    const std::vector<MatrixPosition>& matrix_positions() const { return positions_; }
    const std::vector<CMatrixEntry>& matrix_values() const { return values_; }

    const char* GetDefName() override;
    eAnlsType GetAnalysisType() override;
    std::int32_t AddAvailableAnalysisType(eAnlsType eType, const char* szText) override;
    std::int32_t SetUMODPrepFct(UMODFCT pFct) override;
    std::int32_t SetUMODInitFct(UMODFCT pFct) override;
    std::int32_t SetUMODSimFct(UMODFCT pFct) override;
    std::int32_t SetUMODCloseFct(UMODFCT pFct) override;
    std::int32_t SetUMODValidFct(UMODFCT pFct) override;
    std::int32_t SetUMODSerializerFct(UMODSERFCT pFct) override;
    std::int32_t AddNode__c(const char* szName, const char* szNature) override;
    std::int32_t AddNode_nc(const char* szName, const char* szDefault, std::int32_t nKind,
                            std::int32_t nFlags) override;
    std::int32_t AddNode_nc(const char* szName, double dDefault, std::int32_t nKind,
                            std::int32_t nFlags) override;
    std::int32_t SetDataTypeNode_nc(const char* szName, eDataType eType) override;
    std::int32_t SetUnitNameNode_nc(const char* szName, const char* szUnit,
                                    const char* szQuantity) override;
    void* AllocateUserDataMemory(std::uint32_t nSize) override;
    std::int32_t SetUserData(void* pData, std::uint32_t nSize) override;
    void* GetUserData(std::uint32_t* pnSize) override;
    const char* GetValNode_ncFile(const char* szName) override;
    const char* GetNode_ncParam(const char* szName) override;
    std::int32_t SetSymbolicGSEntry(std::int32_t nRow, std::int32_t nColumn) override;
    std::int32_t SetRealGSEntry(std::int32_t nRow, std::int32_t nColumn, double dValue) override;
    std::int32_t SetRealRSEntry(std::int32_t nRow, double dValue) override;
    double GetSVVal(std::int32_t nIndex) override;
    double GetDSVVal(std::int32_t nIndex) override;
    std::int32_t SetValNode_nc(const char* szName, double dValue) override;
    double GetSimulationTime() override;
    std::int32_t ReportMessage(std::int32_t nKind, const char* szText) override;
    std::int32_t GetHostPath(std::int32_t nKind, char* szBuffer, std::int32_t nSize) override;

private:
    const char* parameter(const char* name) const;

    const InstanceAnswers answers_;
    const std::function<void(const std::string&)> on_message_;
    InstalledCallbacks installed_;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;  // user-data memory the host owns
    void* user_data_ = nullptr;
    std::uint32_t user_data_size_ = 0;
    std::vector<MatrixPosition> positions_;
    std::vector<CMatrixEntry> values_;

    StepInput input_;
    StepResult written_;
    std::optional<std::int32_t> stray_row_;
    std::size_t next_output_ = 0;  // where the search for the next output's name starts
};

#endif
