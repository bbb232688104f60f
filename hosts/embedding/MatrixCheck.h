// The check every host makes of the matrix an instance declared before it solves with it.
#ifndef HARMONODE_HOSTS_EMBEDDING_MATRIXCHECK_H
#define HARMONODE_HOSTS_EMBEDDING_MATRIXCHECK_H

#include "host/HarmonodeModel.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace embedding {

// A matrix position (row, column), as SetSymbolicGSEntry declares it.
using MatrixPosition = std::pair<std::int32_t, std::int32_t>;

// The two ideal sources the model makes, as a host drives them.
enum class SourceKind { kVoltage, kCurrent };

// The entries the model declares for a source of this kind (kVoltageSourceEntries or
// kCurrentSourceEntries), in their order.
std::vector<CMatrixEntry> ideal_entries(SourceKind kind);

// Whether the positions and values an instance declared are exactly those of the ideal
// source of this kind, each position once, in any order.
bool declares_ideal_source(const std::vector<MatrixPosition>& positions,
                           const std::vector<CMatrixEntry>& values, SourceKind kind);

// The values, in their order, when every declared position lies inside the instance's
// three variables and every value is finite and at a declared position. A run failure
// (HostError) names the first that is not.
std::vector<CMatrixEntry> checked_matrix(const std::vector<MatrixPosition>& positions,
                                         const std::vector<CMatrixEntry>& values);

}  // namespace embedding

#endif
