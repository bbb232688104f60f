#include "hosts/sim/DenseSolve.h"

#include <cmath>
#include <utility>

namespace sim {

bool solve_dense(Matrix3 a, Vector3 b, Vector3& x)
{
    for (std::size_t column = 0; column < kVariables; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < kVariables; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        }
        // The pivot is the column's largest remaining entry, so zero here means no row can
        // determine this variable.
        if (a[pivot][column] == 0.0) return false;
        std::swap(a[pivot], a[column]);
        std::swap(b[pivot], b[column]);
        for (std::size_t row = column + 1; row < kVariables; ++row) {
            const double factor = a[row][column] / a[column][column];
            if (factor == 0.0) continue;
            for (std::size_t k = column; k < kVariables; ++k) a[row][k] -= factor * a[column][k];
            b[row] -= factor * b[column];
        }
    }
    for (std::size_t row = kVariables; row-- > 0;) {
        double sum = b[row];
        for (std::size_t k = row + 1; k < kVariables; ++k) sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    // Overflow from a tiny pivot shows up only here; x has already been written when this returns
    // false.
    for (const double value : x) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace sim
