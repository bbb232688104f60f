#include "hosts/spice/HarmonodeSource.h"

#include "hosts/sim/SimError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

using Position = std::pair<std::int32_t, std::int32_t>;
using Entry = std::tuple<std::int32_t, std::int32_t, double>;

// The entries of an ideal source between variable 0 (N1) and variable 1 (N2) with its own
// branch variable 2.
const std::vector<Entry>& ideal_entries(SourceKind kind)
{
    static const std::vector<Entry> voltage = {
        {0, 2, 1.0}, {1, 2, -1.0}, {2, 0, 1.0}, {2, 1, -1.0}};
    static const std::vector<Entry> current = {{0, 2, 1.0}, {1, 2, -1.0}, {2, 2, 1.0}};
    return kind == SourceKind::kVoltage ? voltage : current;
}

std::string describe(const std::vector<Entry>& entries)
{
    std::string text;
    for (const auto& [row, column, value] : entries) {
        char item[64];
        std::snprintf(item, sizeof item, "%s(%d,%d)=%g", text.empty() ? "" : " ", row, column,
                      value);
        text += item;
    }
    return text.empty() ? "none" : text;
}

std::string describe(const std::vector<Position>& positions)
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
                                 const std::string& host_folder)
    : binding_(binding), instance_(trace_)
{
    trace_.set_on(false);
    instance_.def_name = library.model_name();
    instance_.parameters["CH"] = binding.ch;
    instance_.parameters["TYPE"] = binding.type;
    instance_.host_path = host_folder;
    call_library("RegisterUMODELFct", [&] { return library.register_instance(&instance_); });
}

HarmonodeSource::~HarmonodeSource()
{
    try {
        close();
    } catch (const SimError& error) {
        std::fprintf(stderr, "harmonode-spice: %s\n", error.what());
    }
}

template <typename Call>
std::int32_t HarmonodeSource::call_library(const char* callback, Call&& call)
{
    std::int32_t result = 0;
    try {
        result = call();
    } catch (const std::exception& error) {
        forward_messages();
        throw SimError(kExitRunFailed, binding_.name + ": an error passed out of " + callback +
                                           ": " + error.what());
    } catch (...) {
        forward_messages();
        throw SimError(kExitRunFailed, binding_.name + ": an error passed out of " + callback);
    }
    forward_messages();
    return result;
}

void HarmonodeSource::forward_messages()
{
    for (const std::string& message : instance_.messages)
        std::fprintf(stderr, "%s\n", message.c_str());
    instance_.messages.clear();
}

void HarmonodeSource::initialise()
{
    const InstalledCallbacks& installed = instance_.installed;
    const std::pair<UMODFCT, const char*> needed[] = {
        {installed.prepare, "declaration"}, {installed.initialize, "initialisation"},
        {installed.simulate, "time-step"},  {installed.validate, "acceptance"},
        {installed.close, "close"},
    };
    for (const auto& [callback, role] : needed) {
        if (callback == nullptr) {
            throw SimError(kExitRunFailed,
                           binding_.name + ": the library installed no " + role + " callback");
        }
    }
    call_library("the declaration callback", [&] { return installed.prepare(&instance_); });
    initialised_ = true;
    const std::int32_t ready = call_library("the initialisation callback",
                                            [&] { return installed.initialize(&instance_); });
    if (ready == 0) {
        throw SimError(kExitRunFailed, binding_.name + ": the library refused the instance");
    }
    check_matrix_entries();
}

void HarmonodeSource::check_matrix_entries() const
{
    std::vector<Entry> declared = instance_.real_entries;
    std::vector<Entry> wanted = ideal_entries(binding_.kind);
    std::vector<Position> positions = instance_.symbolic_entries;
    std::vector<Position> wanted_positions;
    for (const auto& [row, column, value] : wanted) wanted_positions.emplace_back(row, column);
    std::sort(declared.begin(), declared.end());
    std::sort(wanted.begin(), wanted.end());
    std::sort(positions.begin(), positions.end());
    std::sort(wanted_positions.begin(), wanted_positions.end());
    if (declared != wanted || positions != wanted_positions) {
        const char* kind = binding_.kind == SourceKind::kVoltage ? "voltage" : "current";
        throw SimError(kExitRunFailed, binding_.name + ": the instance declared the positions " +
                                           describe(instance_.symbolic_entries) +
                                           " and the values " + describe(instance_.real_entries) +
                                           "; an ideal " + kind + " source between N1 and N2 has " +
                                           describe(ideal_entries(binding_.kind)));
    }
}

double HarmonodeSource::value_at(double time)
{
    // ngspice asks again at the same time in each Newton iteration; the time step depends
    // only on the time and on the accepted point, so it runs once per time between two
    // accepted points.
    if (evaluated_ && time == evaluated_time_) return last_value_;
    instance_.time = time;
    instance_.right_sides.clear();
    const std::int32_t done = call_library(
        "the time-step callback", [&] { return instance_.installed.simulate(&instance_); });
    if (done == 0) {
        throw SimError(kExitRunFailed, binding_.name + ": the time-step callback failed at t = " +
                                           std::to_string(time));
    }
    const auto row = [&](std::int32_t index) {
        const auto found = instance_.right_sides.find(index);
        return found == instance_.right_sides.end() ? std::optional<double>() : found->second;
    };
    const std::optional<double> own_row = row(2);
    if (!own_row || row(0).value_or(0.0) != 0.0 || row(1).value_or(0.0) != 0.0) {
        throw SimError(kExitRunFailed, binding_.name +
                                           ": the time step did not write the right side of an "
                                           "ideal source (0, 0 and -e(t) in rows 0, 1 and 2)");
    }
    last_value_ = -*own_row;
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
    const double now[3] = {positive_voltage, negative_voltage,
                           branch_current.value_or(last_value_)};
    const bool timed = std::isfinite(time) && has_accepted_ && time > accepted_time_;
    for (int i = 0; i < 3; ++i) {
        instance_.derivative[i] =
            timed ? (now[i] - instance_.state[i]) / (time - accepted_time_) : 0.0;
        instance_.state[i] = now[i];
    }
    accepted_time_ = time;
    has_accepted_ = std::isfinite(time);
    evaluated_ = false;
    const std::int32_t done = call_library(
        "the acceptance callback", [&] { return instance_.installed.validate(&instance_); });
    if (done == 0) {
        throw SimError(kExitRunFailed, binding_.name + ": the acceptance callback failed");
    }
}

void HarmonodeSource::close()
{
    if (!initialised_) return;
    initialised_ = false;
    call_library("the close callback", [&] { return instance_.installed.close(&instance_); });
}
