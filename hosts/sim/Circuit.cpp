#include "hosts/sim/Circuit.h"

#include <cmath>

namespace {

// Adds conductance g between "N1" (0) and "N2" (1).
void stamp_between_pins(Matrix3& a, double g)
{
    a[0][0] += g;
    a[0][1] -= g;
    a[1][0] -= g;
    a[1][1] += g;
}

}  // namespace

Circuit::Circuit(const std::vector<MatrixValue>& library_matrix, Load load) : load_(load)
{
    for (const MatrixValue& entry : library_matrix) {
        library_[static_cast<std::size_t>(entry.row)][static_cast<std::size_t>(entry.column)] =
            entry.value;
    }
}

std::optional<Vector3> Circuit::solve(const Vector3& right_sides, const Step& step) const
{
    Matrix3 a = library_;
    Vector3 b{-right_sides[0], -right_sides[1], -right_sides[2]};

    const bool shorted = load_.resistance == 0.0;
    if (!shorted && !std::isinf(load_.resistance)) stamp_between_pins(a, 1.0 / load_.resistance);
    if (!step.operating_point && load_.capacitance != 0.0) {
        const double g = load_.capacitance / step.dt;
        stamp_between_pins(a, g);
        const double history = g * (step.previous[0] - step.previous[1]);
        b[0] += history;
        b[1] -= history;
    }

    // "N2" is ground.
    a[1] = Vector3{0.0, 1.0, 0.0};
    b[1] = 0.0;
    if (shorted) {
        a[0] = Vector3{1.0, -1.0, 0.0};
        b[0] = 0.0;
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
