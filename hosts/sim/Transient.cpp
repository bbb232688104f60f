#include "hosts/sim/Transient.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/NumberText.h"

#include <algorithm>
#include <cmath>

using embedding::ModelInstance;
using embedding::StepInput;
using embedding::StepResult;
using program_kit::brief_text;
using program_kit::run_failure;

namespace sim {

namespace {

// A right side the library left unset counts as zero. NaN must be stopped here: in
// solution_settled every comparison with it is false, so it would pass as settled.
Vector3 written_right_sides(const StepResult& result, double time)
{
    Vector3 r{};
    for (std::size_t row = 0; row < kVariables; ++row) {
        const double value = result.right_sides[row].value_or(0.0);
        if (!std::isfinite(value)) {
            throw run_failure("the library wrote the right side " + brief_text(value) + " in row " +
                              std::to_string(row) + " at t = " + brief_text(time));
        }
        r[row] = value;
    }
    return r;
}

// An output has no default, unlike a right side: one unset output fails the run.
CsvRow accepted_row(const StepResult& result, double time)
{
    CsvRow row;
    row.time = time;
    for (std::size_t k = 0; k < kOutputCount; ++k) {
        if (!result.outputs[k]) {
            throw run_failure(std::string("the library set no value of the output \"") +
                              kOutputs[k].m_szName + "\" at t = " + brief_text(time));
        }
        row.outputs[k] = *result.outputs[k];
    }
    return row;
}

std::string singular_message(const Load& load, const Step& step, double time)
{
    const std::string where =
        step.operating_point
            ? "at the operating point (t = " + brief_text(time) + ", where the capacitor is open)"
            : "at t = " + brief_text(time);
    return "the equations are singular " + where + ": the load --r " + brief_text(load.resistance) +
           " --c " + brief_text(load.capacitance) +
           " leaves the source's voltage or current undetermined";
}

}  // namespace

// The scale is the larger magnitude: near 1000 a change up to 1e-9 settles. Two zeros settle, but
// a step from zero to another value does not.
bool solution_settled(const Vector3& next, const Vector3& current)
{
    for (std::size_t k = 0; k < kVariables; ++k) {
        const double scale = std::max(std::fabs(next[k]), std::fabs(current[k]));
        if (std::fabs(next[k] - current[k]) > kNewtonTolerance * scale) return false;
    }
    return true;
}

void run_transient(ModelInstance& instance, const Load& load, const TimeGrid& grid, CsvTable& table)
{
    const Circuit circuit(instance.checked_matrix(), load);
    Vector3 accepted{};
    for (std::uint64_t k = 0; k < grid.point_count(); ++k) {
        StepInput input;
        input.time = grid.time(k);
        Step step;
        step.operating_point = k == 0;
        step.dt = grid.dt;
        step.previous = accepted;

        Vector3 state = accepted;
        StepResult result;
        bool settled = false;
        for (int iteration = 0; iteration < kMaxNewtonIterations && !settled; ++iteration) {
            input.values = state;
            input.derivatives = Circuit::derivatives(state, step);
            result = instance.step(input);

            const auto solved = circuit.solve(written_right_sides(result, input.time), step);
            if (!solved) throw run_failure(singular_message(load, step, input.time));
            settled = solution_settled(*solved, state);
            // Once settled, state stays what the library was last called with, so the outputs in
            // result belong to the very state that is carried forward.
            if (!settled) state = *solved;
        }
        if (!settled) {
            throw run_failure("the solution does not settle within " +
                              std::to_string(kMaxNewtonIterations) +
                              " Newton iterations at t = " + brief_text(input.time));
        }
        // Built before accept(), so a missing output ends the run with the point neither accepted
        // nor written.
        const CsvRow row = accepted_row(result, input.time);
        instance.accept();
        table.add(row);
        accepted = state;
    }
}

}  // namespace sim
