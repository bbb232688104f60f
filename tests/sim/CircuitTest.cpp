// The circuit's equations: the library's matrix of a voltage or a current source, the
// load's stamps, ground, the capacitor's backward Euler step and singular loads.
#include "hosts/sim/Circuit.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using sim::Circuit;
using sim::kVariables;
using sim::Load;
using sim::Step;
using sim::Vector3;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// The entries the model declares (row 2 is the source's own equation).
const std::vector<CMatrixEntry> kVoltageSource(std::begin(kVoltageSourceEntries),
                                               std::end(kVoltageSourceEntries));
const std::vector<CMatrixEntry> kCurrentSource(std::begin(kCurrentSourceEntries),
                                               std::end(kCurrentSourceEntries));

// The library writes 0, 0, -e(t).
Vector3 source(double e)
{
    return Vector3{0.0, 0.0, -e};
}

struct SolveCase {
    std::string name;
    const std::vector<CMatrixEntry>* matrix;
    Load load;
    Step step;
    double e;
    bool solvable;
    Vector3 expected;  // v(N1), v(N2), i
};
HX_PRINTS_AS_NAME(SolveCase)

Step transient(double dt, Vector3 previous)
{
    Step step;
    step.operating_point = false;
    step.dt = dt;
    step.previous = previous;
    return step;
}

class CircuitSolve : public testing::TestWithParam<SolveCase> {};

TEST_P(CircuitSolve, GivesTheStateOfTheSourceAndItsLoad)
{
    const SolveCase& c = GetParam();
    const Circuit circuit(*c.matrix, c.load);
    const auto x = circuit.solve(source(c.e), c.step);
    ASSERT_EQ(x.has_value(), c.solvable);
    if (!c.solvable) return;
    for (std::size_t k = 0; k < kVariables; ++k) {
        EXPECT_NEAR((*x)[k], c.expected[k], 1e-12 * (1.0 + std::fabs(c.expected[k])))
            << "variable " << k;
    }
}

// With a voltage source V equals EMF and i = -V/R (the current flows from N1 through the
// source to N2); a current source drives i = e through the load, so V = -e*R.
INSTANTIATE_TEST_SUITE_P(
    Loads, CircuitSolve,
    testing::Values(
        SolveCase{"VoltageOnResistor",
                  &kVoltageSource,
                  {1000.0, 0.0},
                  Step{},
                  2.0,
                  true,
                  {2.0, 0.0, -0.002}},
        SolveCase{"VoltageOpen", &kVoltageSource, {kInf, 0.0}, Step{}, 3.0, true, {3.0, 0.0, 0.0}},
        SolveCase{"VoltageCapacitorOpenAtOperatingPoint",
                  &kVoltageSource,
                  {kInf, 1e-6},
                  Step{},
                  3.0,
                  true,
                  {3.0, 0.0, 0.0}},
        // C*(u - u_prev)/dt = 1e-6*(3 - 1)/1e-3 = 2e-3 leaves N1 through the capacitor.
        SolveCase{"VoltageCapacitorStep",
                  &kVoltageSource,
                  {kInf, 1e-6},
                  transient(1e-3, {1.0, 0.0, 0.0}),
                  3.0,
                  true,
                  {3.0, 0.0, -2e-3}},
        SolveCase{"VoltageShorted", &kVoltageSource, {0.0, 0.0}, Step{}, 1.0, false, {}},
        SolveCase{"VoltageShortedWithCapacitor",
                  &kVoltageSource,
                  {0.0, 1e-6},
                  transient(1e-5, {}),
                  1.0,
                  false,
                  {}},
        SolveCase{"CurrentOnResistor",
                  &kCurrentSource,
                  {500.0, 0.0},
                  Step{},
                  2.0,
                  true,
                  {-1000.0, 0.0, 2.0}},
        SolveCase{
            "CurrentShorted", &kCurrentSource, {0.0, 0.0}, Step{}, 2.0, true, {0.0, 0.0, 2.0}},
        SolveCase{"CurrentWithoutLoad", &kCurrentSource, {kInf, 0.0}, Step{}, 2.0, false, {}},
        SolveCase{"CurrentOnCapacitorOnlyAtOperatingPoint",
                  &kCurrentSource,
                  {kInf, 1e-6},
                  Step{},
                  2.0,
                  false,
                  {}},
        // i + C*(v - v_prev)/dt = 0: v = v_prev - i*dt/C = 0.5 - 2*1e-6/1e-6 = -1.5.
        SolveCase{"CurrentOnCapacitorStep",
                  &kCurrentSource,
                  {kInf, 1e-6},
                  transient(1e-6, {0.5, 0.0, 1.0}),
                  2.0,
                  true,
                  {-1.5, 0.0, 2.0}},
        // (v/R) + C*(v - v_prev)/dt + i = 0 with R = 1000, C/dt = 1e-3: v = (1e-3*1 - 2)/(2e-3).
        SolveCase{"CurrentOnResistorAndCapacitorStep",
                  &kCurrentSource,
                  {1000.0, 1e-6},
                  transient(1e-3, {1.0, 0.0, 0.0}),
                  2.0,
                  true,
                  {(1e-3 - 2.0) / 2e-3, 0.0, 2.0}},
        SolveCase{"CurrentOnHugeResistor", &kCurrentSource, {1e300, 0.0}, Step{}, 1e10, false, {}}),
    CaseName());

TEST(CircuitDerivatives, AreZeroAtTheOperatingPointAndBackwardDifferencesLater)
{
    const Vector3 x{3.0, 0.0, -1.0};
    EXPECT_EQ(Circuit::derivatives(x, Step{}), (Vector3{0.0, 0.0, 0.0}));
    EXPECT_EQ(Circuit::derivatives(x, transient(0.5, {1.0, 0.0, 1.0})), (Vector3{4.0, 0.0, -4.0}));
}

TEST(CircuitMatrix, APositionSetTwiceKeepsItsLatestValue)
{
    std::vector<CMatrixEntry> matrix = kVoltageSource;
    matrix.insert(matrix.begin(), {kVariableN1, kVariableBranch, 5.0});
    const auto x = Circuit(matrix, Load{1000.0, 0.0}).solve(source(2.0), Step{});
    ASSERT_TRUE(x.has_value());
    EXPECT_DOUBLE_EQ((*x)[2], -0.002);
}

}  // namespace
