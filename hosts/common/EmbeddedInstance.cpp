#include "hosts/common/EmbeddedInstance.h"

#include <algorithm>
#include <cstring>

void EmbeddedInstance::start_step(const StepInput& input)
{
    time = input.time;
    std::copy(input.values.begin(), input.values.end(), state);
    std::copy(input.derivatives.begin(), input.derivatives.end(), derivative);
    written_ = StepResult{};
    stray_row_.reset();
}

std::int32_t EmbeddedInstance::SetRealRSEntry(std::int32_t nRow, double dValue)
{
    if (trace_.on()) RecordingInstance::SetRealRSEntry(nRow, dValue);
    if (nRow >= 0 && nRow < static_cast<std::int32_t>(kVariableCount)) {
        written_.right_sides[static_cast<std::size_t>(nRow)] = dValue;
    } else if (!stray_row_) {
        stray_row_ = nRow;
    }
    return 1;
}

std::int32_t EmbeddedInstance::SetValNode_nc(const char* szName, double dValue)
{
    if (trace_.on()) RecordingInstance::SetValNode_nc(szName, dValue);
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
