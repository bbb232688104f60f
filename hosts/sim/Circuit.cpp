#include "hosts/sim/Circuit.h"

#include <cmath>

namespace sim {

namespace {

constexpr std::size_t kN1 = kVariableN1;
constexpr std::size_t kN2 = kVariableN2;

// Adds conductance g between the pins.
void stamp_between_pins(Matrix3& a, double g)
{
    a[kN1][kN1] += g;
    a[kN1][kN2] -= g;
    a[kN2][kN1] -= g;
    a[kN2][kN2] += g;
}

}  // namespace

Circuit::Circuit(const std::vector<CMatrixEntry>& library_matrix, Load load) : load_(load)
{
    for (const CMatrixEntry& entry : library_matrix) {
        library_[static_cast<std::size_t>(entry.m_nRow)]
                [static_cast<std::size_t>(entry.m_nColumn)] = entry.m_dValue;
    }
}

std::optional<Vector3> Circuit::solve(const Vector3& right_sides, const Step& step) const
{
    Matrix3 a = library_;
    // G*x + r + i_load = 0 is solved as A*x = b, so r changes sign.
    Vector3 b{-right_sides[0], -right_sides[1], -right_sides[2]};

    const bool shorted = load_.resistance == 0.0;
    // A short becomes a row of its own below, because 1/0 would put infinities into the matrix.
    if (!shorted && !std::isinf(load_.resistance)) stamp_between_pins(a, 1.0 / load_.resistance);
    if (!step.operating_point && load_.capacitance != 0.0) {
        const double g = load_.capacitance / step.dt;
        stamp_between_pins(a, g);
        const double history = g * (step.previous[kN1] - step.previous[kN2]);
        b[kN1] += history;
        b[kN2] -= history;
    }

    // "N2" is ground.
    a[kN2] = Vector3{};
    // Written after the stamps, which would otherwise add load terms to this row.
    a[kN2][kN2] = 1.0;
    b[kN2] = 0.0;
    if (shorted) {
        a[kN1] = Vector3{};
        a[kN1][kN1] = 1.0;
        a[kN1][kN2] = -1.0;
        b[kN1] = 0.0;
    }

    Vector3 x{};
    if (!solve_dense(a, b, x)) return std::nullopt;
    return x;
}

Vector3 Circuit::derivatives(const Vector3& x, const Step& step)
{
    if (step.operating_point) return Vector3{};
    Vector3 d{};
    for (std::size_t k = 0; k < kVariables; ++k) d[k] = (x[k] - step.previous[k]) / step.dt;
    return d;
}

}  // namespace sim
