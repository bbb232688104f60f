// The embedding layer's own host side of one instance (ModelInstance.h drives it).
//
// Everything the library asks is answered from fixed places set once (the instance's
// parameters, the host's directory) and from the step's input; everything a time step
// writes is kept in fixed places, by row and by the model's outputs (host/HarmonodeModel.h).
// So a step costs the host no allocation, no lookup by text and no trace: about what the
// library's own code costs. A trace is a layer put around it (hosts/recording/TracingHost.h).
#ifndef HARMONODE_HOSTS_EMBEDDING_EMBEDDEDINSTANCE_H
#define HARMONODE_HOSTS_EMBEDDING_EMBEDDEDINSTANCE_H

#include "host/HarmonodeModel.h"
#include "host/VantorixUser.h"
#include "hosts/embedding/MatrixCheck.h"
#include "hosts/recording/HostAnswers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace embedding {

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

    const recording::InstalledCallbacks& installed() const { return installed_; }
    // The matrix positions the library declared and the values it set, in its order.
    const std::vector<MatrixPosition>& matrix_positions() const { return positions_; }
    const std::vector<CMatrixEntry>& matrix_values() const { return values_; }

    HX_CMODUSER_OPERATIONS

private:
    const char* parameter(const char* name) const;

    const InstanceAnswers answers_;
    const std::function<void(const std::string&)> on_message_;
    recording::InstalledCallbacks installed_;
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

}  // namespace embedding

#endif
