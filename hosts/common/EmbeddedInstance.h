// The recording host as the embedding layer uses it for one instance (ModelInstance.h).
//
// What a time step writes is kept in fixed places, by row and by the model's outputs
// (host/HarmonodeModel.h), so that a step costs the host no allocation and no lookup by
// text: a step through the layer costs about what the library's own code costs. With the
// trace on, every operation is also traced and recorded as the recording host does it.
#ifndef HARMONODE_HOSTS_COMMON_EMBEDDEDINSTANCE_H
#define HARMONODE_HOSTS_COMMON_EMBEDDEDINSTANCE_H

#include "host/HarmonodeModel.h"
#include "hosts/recording/RecordingHost.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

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

class EmbeddedInstance final : public RecordingInstance {
public:
    explicit EmbeddedInstance(Trace& trace) : RecordingInstance(trace), trace_(trace) {}

    // Sets the step's answers and forgets what the previous step wrote.
    void start_step(const StepInput& input);
    // What the library wrote since start_step (source_value not yet derived).
    const StepResult& written() const { return written_; }
    // The first row outside the three variables that the library wrote a right side in.
    const std::optional<std::int32_t>& stray_row() const { return stray_row_; }

    std::int32_t SetRealRSEntry(std::int32_t nRow, double dValue) override;
    std::int32_t SetValNode_nc(const char* szName, double dValue) override;

private:
    Trace& trace_;
    StepResult written_;
    std::optional<std::int32_t> stray_row_;
    std::size_t next_output_ = 0;  // where the search for the next output's name starts
};

#endif
