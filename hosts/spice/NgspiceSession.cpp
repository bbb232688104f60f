#include "hosts/spice/NgspiceSession.h"

#include "hosts/common/HostError.h"

#include <ngspice/sharedspice.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The answer that makes ngspice abandon an analysis after a failure of the bridge.
const double kAbandon = std::numeric_limits<double>::quiet_NaN();
// How many of ngspice's stderr lines, from its first error line on, are reported.
const std::size_t kErrorLines = 8;
// The time of a point outside a transient.
const double kNoTime = std::numeric_limits<double>::quiet_NaN();

NgspiceSession& session_of(void* user)
{
    return *static_cast<NgspiceSession*>(user);
}

int send_char(char* text, int, void* user)
{
    session_of(user).on_output(text);
    return 0;
}

int send_status(char*, int, void*)
{
    return 0;
}

int controlled_exit(int, NG_BOOL, NG_BOOL after_quit, int, void* user)
{
    session_of(user).on_exit(after_quit);
    return 0;
}

int send_data(pvecvaluesall values, int, int, void* user)
{
    if (values != nullptr) session_of(user).on_point(*values);
    return 0;
}

int send_init_data(pvecinfoall info, int, void* user)
{
    if (info != nullptr) session_of(user).on_plot_start(*info);
    return 0;
}

int background_thread(NG_BOOL, int, void*)
{
    return 0;
}

int voltage_source_value(double* value, double time, char* name, int, void* user)
{
    *value = session_of(user).on_source_value(name, time, SourceKind::kVoltage);
    return 0;
}

int current_source_value(double* value, double time, char* name, int, void* user)
{
    *value = session_of(user).on_source_value(name, time, SourceKind::kCurrent);
    return 0;
}

bool is_error_line(const std::string& line)
{
    const std::string folded = lower_case(line);
    return folded.find("error") != std::string::npos || folded.find("aborted") != std::string::npos;
}

}  // namespace

NgspiceSession::NgspiceSession(std::vector<HarmonodeSource*> sources, bool verbose)
    : sources_(std::move(sources)), verbose_(verbose), probes_(sources_.size())
{
    ngSpice_Init(send_char, send_status, controlled_exit, send_data, send_init_data,
                 background_thread, this);
    int ident = 0;
    ngSpice_Init_Sync(voltage_source_value, current_source_value, nullptr, &ident, this);
}

bool NgspiceSession::can_source(const std::string& netlist_path)
{
    return netlist_path.find('\'') == std::string::npos;
}

void NgspiceSession::command(const std::string& text)
{
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    ngSpice_Command(line.data());
}

void NgspiceSession::run(const std::string& netlist_path, bool has_control)
{
    command("source '" + netlist_path + "'");
    if (!has_control && !quit_ && !fatal_exit_ && !failure_) command("run");
    if (failure_) throw run_failure(*failure_);
    if (!ngspice_errors_.empty()) {
        if (verbose_) throw run_failure("ngspice reported an error");
        for (std::size_t i = 0; i + 1 < ngspice_errors_.size(); ++i) {
            std::fprintf(stderr, "harmonode-spice: ngspice: %s\n", ngspice_errors_[i].c_str());
        }
        throw run_failure("ngspice: " + ngspice_errors_.back());
    }
    if (fatal_exit_) throw run_failure("ngspice stopped after an error");
}

void NgspiceSession::fail(const std::string& message) noexcept
{
    try {
        if (!failure_) failure_ = message;
    } catch (...) {
        // No memory for the text: the run still counts as failed through the NaN answers.
    }
}

void NgspiceSession::on_output(const char* text) noexcept
{
    try {
        std::string line = text != nullptr ? text : "";
        const bool on_stderr = line.rfind("stderr ", 0) == 0;
        if (on_stderr || line.rfind("stdout ", 0) == 0) line.erase(0, 7);
        if (verbose_) std::fprintf(stderr, "%s\n", line.c_str());
        // From its first error line on, ngspice's stderr explains the error.
        const bool explaining = !ngspice_errors_.empty() || is_error_line(line);
        if (on_stderr && explaining && ngspice_errors_.size() < kErrorLines) {
            ngspice_errors_.push_back(line);
        }
    } catch (...) {
        fail("no memory for ngspice's output");
    }
}

void NgspiceSession::on_exit(bool after_quit) noexcept
{
    if (after_quit) {
        quit_ = true;
    } else {
        fatal_exit_ = true;
    }
}

void NgspiceSession::on_plot_start(const vecinfoall& info) noexcept
{
    try {
        plot_.start(info.type != nullptr ? info.type : "");
        timed_ = info.type != nullptr && std::strncmp(info.type, "tran", 4) == 0;
        columns_.clear();
        for (HarmonodeSource* source : sources_) source->start_analysis();
    } catch (...) {
        fail("no memory for a new plot");
    }
}

void NgspiceSession::set_up_columns(const vecvaluesall& values)
{
    std::vector<std::string> names;
    scale_ = -1;
    for (int i = 0; i < values.veccount; ++i) {
        if (values.vecsa[i]->is_scale) scale_ = i;
    }
    if (scale_ >= 0 && !values.vecsa[scale_]->is_complex) columns_.push_back(scale_);
    for (int i = 0; i < values.veccount; ++i) {
        if (i != scale_ && !values.vecsa[i]->is_complex) columns_.push_back(i);
    }
    for (int column : columns_) names.emplace_back(values.vecsa[column]->name);
    plot_.set_columns(std::move(names));

    const auto find = [&](const std::string& name) {
        for (int i = 0; i < values.veccount; ++i) {
            if (same_name(values.vecsa[i]->name, name)) return i;
        }
        return -1;
    };
    for (std::size_t s = 0; s < sources_.size(); ++s) {
        const HarmonodeBinding& binding = sources_[s]->binding();
        probes_[s].positive = find(binding.positive_node);
        probes_[s].negative = find(binding.negative_node);
        probes_[s].branch =
            binding.kind == SourceKind::kVoltage ? find(binding.name + "#branch") : -1;
    }
}

void NgspiceSession::on_point(const vecvaluesall& values) noexcept
{
    if (failure_) return;
    try {
        if (columns_.empty()) set_up_columns(values);
        row_.clear();
        for (int column : columns_) row_.push_back(values.vecsa[column]->creal);
        plot_.add_row(row_);

        const auto value = [&](int index) { return index >= 0 ? values.vecsa[index]->creal : 0.0; };
        const double time = timed_ && scale_ >= 0 ? value(scale_) : kNoTime;
        for (std::size_t s = 0; s < sources_.size(); ++s) {
            const Probe& probe = probes_[s];
            const std::optional<double> branch =
                probe.branch >= 0 ? std::optional<double>(value(probe.branch)) : std::nullopt;
            sources_[s]->accept(time, value(probe.positive), value(probe.negative), branch);
        }
    } catch (const std::exception& error) {
        fail(error.what());
    } catch (...) {
        fail("an unknown error at an accepted point");
    }
}

double NgspiceSession::on_source_value(const char* name, double time, SourceKind kind) noexcept
{
    if (failure_) return kAbandon;
    try {
        for (HarmonodeSource* source : sources_) {
            const HarmonodeBinding& binding = source->binding();
            if (binding.kind == kind && same_name(binding.name, name))
                return source->value_at(time);
        }
        fail(std::string("ngspice asks for the external source ") + name +
             ", which has no *harmonode binding in the netlist (bindings and sources must be in "
             "the netlist file itself)");
    } catch (const std::exception& error) {
        fail(error.what());
    } catch (...) {
        fail(std::string("an unknown error in the value of ") + name);
    }
    return kAbandon;
}
