#include "hosts/spice/NgspiceSession.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/LetterCase.h"

#include <ngspice/sharedspice.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

using embedding::SourceKind;
using program_kit::lower_case;
using program_kit::run_failure;
using program_kit::same_ignoring_case;

namespace spice {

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

// A stderr line of ngspice that tells of an error, or why a run was aborted (such as
// "doAnalyses: TRAN:  Timestep too small; ...: trouble with node ...", which comes before
// "run simulation(s) aborted").
bool is_error_line(const std::string& line)
{
    static const char* const kWords[] = {"error",        "aborted",  "failed", "too small",
                                         "trouble with", "singular", "fatal"};
    const std::string folded = lower_case(line);
    for (const char* word : kWords) {
        if (folded.find(word) != std::string::npos) return true;
    }
    return false;
}

// The name of the measurement in ngspice's ".meas tran NAME ... failed!", or "".
std::string failed_measure(const std::string& line)
{
    const std::string folded = lower_case(line);
    const std::string ending = "failed!";
    if (folded.rfind(".meas", 0) != 0 || folded.size() < ending.size() ||
        folded.compare(folded.size() - ending.size(), ending.size(), ending) != 0) {
        return "";
    }
    std::istringstream words(line);
    std::string keyword, analysis, name;
    words >> keyword >> analysis >> name;
    return name;
}

// The output lines that ngspice -b answers after the analyses.
bool is_output_card(const std::string& head)
{
    return head == ".print" || head == ".four" || head == ".fourier" || head == ".plot";
}

// The analysis a plot belongs to: its name without the serial number ("tran1": "tran").
std::string analysis_of(const std::string& plot_name)
{
    std::string::size_type end = plot_name.size();
    while (end > 0 && plot_name[end - 1] >= '0' && plot_name[end - 1] <= '9') --end;
    return lower_case(plot_name.substr(0, end));
}

std::string joined(std::vector<std::string>::const_iterator begin,
                   std::vector<std::string>::const_iterator end)
{
    std::string text;
    for (auto word = begin; word != end; ++word) text += (text.empty() ? "" : " ") + *word;
    return text;
}

// An output line's vectors as ngspice -b reads them: the current i(NAME) of a source is
// its branch vector NAME#branch.
std::string output_vectors(std::vector<std::string>::const_iterator begin,
                           std::vector<std::string>::const_iterator end)
{
    std::vector<std::string> vectors;
    for (auto word = begin; word != end; ++word) {
        const std::string folded = lower_case(*word);
        const bool current = folded.size() > 3 && folded.compare(0, 2, "i(") == 0 &&
                             folded.back() == ')' && folded.find(',') == std::string::npos;
        vectors.push_back(current ? word->substr(2, word->size() - 3) + "#branch" : *word);
    }
    return joined(vectors.begin(), vectors.end());
}

// What the shared library says of itself beyond what ngspice -b prints.
bool is_own_line(const std::string& line)
{
    // ngspice 39: "Note: 'quit' asks for detaching ngspice.dll.", 44: "... asks for
    // resetting or detaching ngspice.dll."
    return line.rfind("Note: 'quit' asks for ", 0) == 0 &&
           line.find("ngspice.dll") != std::string::npos;
}

}  // namespace

NgspiceSession::NgspiceSession(std::vector<HarmonodeSource*> sources, const SpiceOptions& options)
    : sources_(std::move(sources)),
      output_(options.ngspice_output),
      ngspice_stdout_(options.csv_on_stdout() ? stderr : stdout),
      probes_(sources_.size())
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
    commands_sent_ = true;
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    ngSpice_Command(line.data());
}

void NgspiceSession::run(const std::string& netlist_path, const NetlistScan& scan)
{
    command("source '" + netlist_path + "'");
    const bool has_output_cards = std::any_of(
        scan.cards.begin(), scan.cards.end(),
        [](const NetlistCard& card) { return is_output_card(lower_case(card.tokens.front())); });
    // Without output lines ngspice -b runs nothing after a .control block; without a
    // .control block the run is what the CSV is made of.
    if (!stopped() && (!scan.has_control || has_output_cards)) command("run");
    if (!stopped()) answer_output_lines(scan);
    // ngspice -b ends with the times and memory it used.
    if (!stopped() && output_ != NgspiceOutput::kQuiet) command("rusage");
    if (failure_) throw run_failure(*failure_);
    if (!ngspice_errors_.empty() || !failed_measures_.empty() || fatal_exit_) {
        report_ngspice_errors();
        if (!failed_measures_.empty()) {
            throw run_failure("ngspice: .meas failed: " +
                              joined(failed_measures_.begin(), failed_measures_.end()));
        }
        if (fatal_exit_) throw run_failure("ngspice stopped after an error");
        throw run_failure("ngspice reported an error");
    }
}

void NgspiceSession::answer_output_lines(const NetlistScan& scan)
{
    for (const NetlistCard& card : scan.cards) {
        const std::string head = lower_case(card.tokens.front());
        if (!is_output_card(head) || card.tokens.size() < 2 || !card.subcircuit.empty()) continue;
        const bool fourier = head == ".four" || head == ".fourier";
        const std::string analysis = fourier ? "tran" : lower_case(card.tokens[1]);
        const auto arguments = card.tokens.begin() + (fourier ? 1 : 2);
        bool answered = false;
        for (const std::string& plot : plot_names_) {
            if (analysis_of(plot) != analysis) continue;
            answered = true;
            command("setplot " + plot);
            const std::string vectors = output_vectors(arguments, card.tokens.end());
            if (head == ".print") {
                command("print col " + vectors);
            } else if (head == ".plot") {
                command("asciiplot " + vectors);
            } else {
                command("fourier " + vectors);
            }
        }
        if (!answered && output_ != NgspiceOutput::kQuiet) {
            std::fprintf(stderr, "Error: %s: no %s analysis found.\n", head.c_str(),
                         analysis.c_str());
        }
    }
}

void NgspiceSession::report_ngspice_errors() const
{
    // Shown, ngspice's lines are out already, in their place among its output.
    if (output_ != NgspiceOutput::kQuiet) return;
    for (const std::string& line : ngspice_errors_) {
        std::fprintf(stderr, "harmonode-spice: ngspice: %s\n", line.c_str());
    }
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
        const bool on_stdout = line.rfind("stdout ", 0) == 0;
        if (on_stderr || on_stdout) line.erase(0, 7);
        // The banner before the first command and the progress lines without a stream
        // are the shared library's own: ngspice -b does not print them.
        const bool own = !commands_sent_ || !(on_stderr || on_stdout) || is_own_line(line);
        if (output_ == NgspiceOutput::kVerbose || (output_ == NgspiceOutput::kShown && !own)) {
            std::FILE* out = on_stdout && !own ? ngspice_stdout_ : stderr;
            std::fprintf(out, "%s\n", line.c_str());
        }
        if (!on_stderr) return;
        const std::string measure = failed_measure(line);
        if (!measure.empty()) failed_measures_.push_back(measure);
        // From its first error line on, ngspice's stderr explains the error.
        const bool explaining = !ngspice_errors_.empty() || is_error_line(line);
        if (explaining && ngspice_errors_.size() < kErrorLines) ngspice_errors_.push_back(line);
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
        plot_names_.push_back(plot_.plot_name());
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
    phasors_ = false;
    for (int i = 0; i < values.veccount; ++i) {
        if (values.vecsa[i]->is_scale) scale_ = i;
        if (values.vecsa[i]->is_complex) phasors_ = true;
    }
    if (scale_ >= 0) columns_.push_back(scale_);
    for (int i = 0; i < values.veccount; ++i) {
        if (i != scale_) columns_.push_back(i);
    }
    complex_.clear();
    for (int column : columns_) {
        // The scale of an .ac, the frequency, is complex in ngspice with no imaginary part.
        const pvecvalues vector = values.vecsa[column];
        complex_.push_back(vector->is_complex && column != scale_);
        if (complex_.back()) {
            PlotTable::add_phasor_names(vector->name, names);
        } else {
            names.emplace_back(vector->name);
        }
    }
    plot_.set_columns(std::move(names));

    const auto find = [&](const std::string& name) {
        for (int i = 0; i < values.veccount; ++i) {
            if (same_ignoring_case(values.vecsa[i]->name, name)) return i;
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
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const pvecvalues vector = values.vecsa[columns_[c]];
            if (complex_[c]) {
                PlotTable::add_phasor(vector->creal, vector->cimag, row_);
            } else {
                row_.push_back(vector->creal);
            }
        }
        plot_.add_row(row_);
        // An .ac's points are small-signal phasors, not states the instances accept.
        if (phasors_) return;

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
            if (binding.kind == kind && same_ignoring_case(binding.name, name))
                return source->value_at(time);
        }
        fail(std::string("ngspice asks for the external source ") + name +
             ", which has no *harmonode binding among the netlist's top-level sources");
    } catch (const std::exception& error) {
        fail(error.what());
    } catch (...) {
        fail(std::string("an unknown error in the value of ") + name);
    }
    return kAbandon;
}

}  // namespace spice
