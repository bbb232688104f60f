#include "hosts/spice/HarmonodeSource.h"

#include "hosts/embedding/MatrixCheck.h"
#include "hosts/mdxfiles/HostFileCheck.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/program_kit/ProgramMain.h"

#include <cmath>
#include <cstdio>
#include <vector>

using embedding::declares_ideal_source;
using embedding::ideal_entries;
using embedding::InstanceOptions;
using embedding::MatrixPosition;
using embedding::ModelInstance;
using embedding::ModelLibrary;
using embedding::SourceKind;
using embedding::StepInput;
using embedding::StepResult;
using mdxfiles::hint_after_message;
using mdxfiles::HostInstanceFile;
using program_kit::brief_text;
using program_kit::HostError;
using program_kit::one_line;
using program_kit::run_failure;

namespace spice {

namespace {

std::string describe(const std::vector<CMatrixEntry>& entries)
{
    std::string text;
    for (const CMatrixEntry& entry : entries) {
        if (!text.empty()) text += ' ';
        text += "(" + std::to_string(entry.m_nRow) + "," + std::to_string(entry.m_nColumn) +
                ")=" + brief_text(entry.m_dValue);
    }
    return text.empty() ? "none" : text;
}

std::string describe(const std::vector<MatrixPosition>& positions)
{
    std::string text;
    for (const auto& [row, column] : positions) {
        text +=
            (text.empty() ? "(" : " (") + std::to_string(row) + "," + std::to_string(column) + ")";
    }
    return text.empty() ? "none" : text;
}

}  // namespace

HarmonodeSource::HarmonodeSource(const HarmonodeBinding& binding, const ModelLibrary& library,
                                 const std::string& host_folder, bool hints)
    : binding_(binding)
{
    InstanceOptions options;
    options.ch = binding.ch;
    options.type = binding.type;
    options.host_directory = host_folder;
    // The handler keeps its own copies of the binding's texts and the folder, because the instance
    // may send messages long after the constructor's reference arguments are gone.
    options.on_message = [hints,
                          file = HostInstanceFile{binding.ch, binding.type, host_folder,
                                                  std::nullopt}](const std::string& message) {
        std::fprintf(stderr, "%s\n", one_line(message).c_str());
        if (!hints) return;
        if (const auto hint = hint_after_message("harmonode-spice", message, file)) {
            std::fprintf(stderr, "%s\n", one_line(*hint).c_str());
        }
    };
    instance_ = named([&] { return std::make_unique<ModelInstance>(library, options); });
    check_matrix_entries();
}

HarmonodeSource::~HarmonodeSource()
{
    // An exception leaving a destructor would end the program, so a HostError from closing is
    // printed and dropped here.
    try {
        close();
    } catch (const HostError& error) {
        std::fprintf(stderr, "harmonode-spice: %s\n", one_line(error.what()).c_str());
    }
}

template <typename Call>
auto HarmonodeSource::named(Call&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const HostError& error) {
        throw HostError(error.status(), binding_.name + ": " + error.what());
    }
}

void HarmonodeSource::check_matrix_entries() const
{
    if (!declares_ideal_source(instance_->matrix_positions(), instance_->matrix_values(),
                               binding_.kind)) {
        const char* kind = binding_.kind == SourceKind::kVoltage ? "voltage" : "current";
        throw run_failure(binding_.name + ": the instance declared the positions " +
                          describe(instance_->matrix_positions()) + " and the values " +
                          describe(instance_->matrix_values()) + "; an ideal " + kind +
                          " source between N1 and N2 has " +
                          describe(ideal_entries(binding_.kind)));
    }
}

double HarmonodeSource::value_at(double time)
{
    // ngspice asks again at the same time in each Newton iteration; the time step depends
    // only on the time and on the accepted point, so it runs once per time between two
    // accepted points.
    if (evaluated_ && time == evaluated_time_) return last_value_;
    StepInput input;
    input.time = time;
    input.values = values_;
    input.derivatives = derivatives_;
    StepResult result;
    try {
        result = instance_->step(input);
    } catch (const HostError& error) {
        // Built by hand rather than through named, because the text also carries the time of the
        // failing step.
        throw HostError(error.status(),
                        binding_.name + ": " + error.what() + " at t = " + brief_text(time));
    }
    // A row the step left unwritten counts as 0. A NaN in row 0 or 1 is refused too, since it
    // compares unequal to 0.
    if (!result.source_value || result.right_sides[kVariableN1].value_or(0.0) != 0.0 ||
        result.right_sides[kVariableN2].value_or(0.0) != 0.0) {
        throw run_failure(binding_.name +
                          ": the time step did not write the right side of an ideal source (0, 0 "
                          "and -e(t) in rows 0, 1 and 2)");
    }
    // Stored only after the checks, so a failed step is never cached as a value.
    last_value_ = *result.source_value;
    evaluated_ = true;
    evaluated_time_ = time;
    return last_value_;
}

void HarmonodeSource::start_analysis()
{
    has_accepted_ = false;
}

void HarmonodeSource::accept(double time, double positive_voltage, double negative_voltage,
                             std::optional<double> branch_current)
{
    // Without a branch current, the value last returned by value_at stands in as variable 2.
    const std::array<double, kVariableCount> now = {positive_voltage, negative_voltage,
                                                    branch_current.value_or(last_value_)};
    // The strict comparison also keeps the divisor below above zero. A pin at 1 V at t = 1 and 3 V
    // at t = 3 gives (3 - 1) / (3 - 1) = 1.
    const bool timed = std::isfinite(time) && has_accepted_ && time > accepted_time_;
    for (std::size_t i = 0; i < kVariableCount; ++i) {
        // The difference must be taken before the next line overwrites the previous point.
        derivatives_[i] = timed ? (now[i] - values_[i]) / (time - accepted_time_) : 0.0;
        values_[i] = now[i];
    }
    accepted_time_ = time;
    // A point without a finite time can't serve as the earlier end of a difference, so the point
    // after it gets zero derivatives again.
    has_accepted_ = std::isfinite(time);
    // The cached value was computed from the state just replaced; kept, it would be returned for a
    // repeated time.
    evaluated_ = false;
    named([&] { instance_->accept(); });
}

void HarmonodeSource::close()
{
    named([&] { instance_->close(); });
}

}  // namespace spice
