#include "hosts/sim/Transient.h"

#include "hosts/common/BriefNumber.h"
#include "hosts/sim/SimError.h"

#include <algorithm>
#include <cmath>

namespace {

bool inside(std::int32_t index)
{
    return index >= 0 && index < static_cast<std::int32_t>(kVariables);
}

std::string position(std::int32_t row, std::int32_t column)
{
    return "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

Vector3 written_right_sides(const RecordingInstance& instance, double time)
{
    Vector3 r{};
    for (const auto& [row, value] : instance.right_sides) {
        if (!inside(row)) {
            throw run_failure("the library wrote a right side in row " + std::to_string(row) +
                              ", outside the instance's three variables");
        }
        if (!std::isfinite(value)) {
            throw run_failure("the library wrote the right side " + brief_number(value) +
                              " in row " + std::to_string(row) + " at t = " + brief_number(time));
        }
        r[static_cast<std::size_t>(row)] = value;
    }
    return r;
}

CsvRow accepted_row(const RecordingInstance& instance, double time)
{
    CsvRow row;
    row.time = time;
    for (std::size_t k = 0; k < kOutputNames.size(); ++k) {
        const auto found = instance.outputs.find(kOutputNames[k]);
        if (found == instance.outputs.end()) {
            throw run_failure(std::string("the library set no value of the output \"") +
                              kOutputNames[k] + "\" at t = " + brief_number(time));
        }
        row.outputs[k] = found->second;
    }
    return row;
}

std::string singular_message(const Load& load, const Step& step, double time)
{
    const std::string where =
        step.operating_point
            ? "at the operating point (t = " + brief_number(time) + ", where the capacitor is open)"
            : "at t = " + brief_number(time);
    return "the equations are singular " + where + ": the load --r " +
           brief_number(load.resistance) + " --c " + brief_number(load.capacitance) +
           " leaves the source's voltage or current undetermined";
}

}  // namespace

std::vector<MatrixValue> library_matrix(const RecordingInstance& instance)
{
    for (const auto& [row, column] : instance.symbolic_entries) {
        if (!inside(row) || !inside(column)) {
            throw run_failure("the library declared the matrix position " + position(row, column) +
                              ", outside the instance's three variables");
        }
    }
    std::vector<MatrixValue> values;
    for (const auto& [row, column, value] : instance.real_entries) {
        const bool declared =
            std::find(instance.symbolic_entries.begin(), instance.symbolic_entries.end(),
                      std::make_pair(row, column)) != instance.symbolic_entries.end();
        if (!declared) {
            throw run_failure("the library set a value at the matrix position " +
                              position(row, column) + ", which it did not declare");
        }
        if (!std::isfinite(value)) {
            throw run_failure("the library set the matrix value " + brief_number(value) + " at " +
                              position(row, column));
        }
        values.push_back({row, column, value});
    }
    return values;
}

bool solution_settled(const Vector3& next, const Vector3& current)
{
    for (std::size_t k = 0; k < kVariables; ++k) {
        const double scale = std::max(std::fabs(next[k]), std::fabs(current[k]));
        if (std::fabs(next[k] - current[k]) > kNewtonTolerance * scale) return false;
    }
    return true;
}

void run_transient(LoadedModel& model, const Load& load, const TimeGrid& grid, CsvTable& table)
{
    RecordingInstance& instance = model.instance();
    const Circuit circuit(library_matrix(instance), load);
    Vector3 accepted{};
    for (std::uint64_t k = 0; k < grid.point_count(); ++k) {
        const double time = grid.time(k);
        Step step;
        step.operating_point = k == 0;
        step.dt = grid.dt;
        step.previous = accepted;

        Vector3 state = accepted;
        bool settled = false;
        for (int iteration = 0; iteration < kMaxNewtonIterations && !settled; ++iteration) {
            const Vector3 derivative = Circuit::derivatives(state, step);
            instance.time = time;
            std::copy(state.begin(), state.end(), instance.state);
            std::copy(derivative.begin(), derivative.end(), instance.derivative);
            instance.right_sides.clear();
            instance.outputs.clear();
            model.simulate();

            const auto solved = circuit.solve(written_right_sides(instance, time), step);
            if (!solved) throw run_failure(singular_message(load, step, time));
            settled = solution_settled(*solved, state);
            if (!settled) state = *solved;
        }
        if (!settled) {
            throw run_failure("the solution does not settle within " +
                              std::to_string(kMaxNewtonIterations) +
                              " Newton iterations at t = " + brief_number(time));
        }
        const CsvRow row = accepted_row(instance, time);
        model.validate();
        table.add(row);
        accepted = state;
    }
}
