// The Harmonode instances behind the code model's A-devices, hosted through the embedding
// layer exactly as a simulator hosts the library.
//
// ngspice evaluates a device at trial points that it may reject, several times at each
// (its Newton iterations); the library runs its time step once per trial time, as its
// value depends on the time and the accepted points only. It learns of a time point as
// accepted when ngspice has moved on from it (harmonode_source_note_accepted); the
// accepted point keeps the voltages and current of ngspice's last iterate at that time.
// Derivatives are the backward differences of the last two accepted points of the
// transient (0 before there are two).
#include "hosts/codemodel/CodeModelSource.h"

#include "host/HarmonodeModel.h"
#include "hosts/codemodel/CodeModelFile.h"
#include "hosts/codemodel/FileNameCase.h"
#include "hosts/codemodel/ParameterText.h"
#include "hosts/codemodel/UnchangedFiles.h"
#include "hosts/codemodel/WindowsFileName.h"
#include "hosts/embedding/LibraryLocation.h"
#include "hosts/embedding/MatrixCheck.h"
#include "hosts/embedding/ModelInstance.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/mdxfiles/HostFileCheck.h"
#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/LetterCase.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

using codemodel::code_model_file;
using codemodel::decoded_file_name;
using codemodel::file_check_of;
using codemodel::FileCheck;
using codemodel::UnchangedFiles;
using codemodel::with_case_on_disk;
using embedding::declares_ideal_source;
using embedding::InstanceOptions;
using embedding::locate_library;
using embedding::ModelInstance;
using embedding::ModelLibrary;
using embedding::SourceKind;
using embedding::StepInput;
using embedding::StepResult;
using mdxfiles::check_mdx_file;
using mdxfiles::CheckFinding;
using mdxfiles::CheckOptions;
using mdxfiles::FindingSeverity;
using mdxfiles::format_finding;
using mdxfiles::hint_after_message;
using mdxfiles::HostInstanceFile;
using mdxfiles::MdxCheckResult;
using mdxfiles::resolved_mdx_name;
using program_kit::run_failure;
using program_kit::same_ignoring_case;

namespace {

// Every library the netlists name, loaded once, unloaded with the last instance using it:
// nothing stays loaded across ngspice's reset.
struct LoadedLibrary {
    std::unique_ptr<ModelLibrary> library;
    int users = 0;
};
std::map<std::string, LoadedLibrary>& loaded_libraries()
{
    static std::map<std::string, LoadedLibrary> libraries;
    return libraries;
}

void close_everything_at_exit();

const ModelLibrary& acquire_library(const std::string& path)
{
    LoadedLibrary& entry = loaded_libraries()[path];
    if (!entry.library) {
        try {
            entry.library = std::make_unique<ModelLibrary>(path);
        } catch (...) {
            loaded_libraries().erase(path);
            throw;
        }
        // ngspice in batch mode exits without freeing its devices: the sources still
        // open then are closed at exit, before the exit handlers of the library just
        // loaded (exit handlers run in the reverse order of their registration).
        static const bool exit_handler_installed = std::atexit(close_everything_at_exit) == 0;
        (void)exit_handler_installed;
    }
    ++entry.users;
    return *entry.library;
}

void release_library(const std::string& path)
{
    auto found = loaded_libraries().find(path);
    if (found != loaded_libraries().end() && --found->second.users <= 0) {
        loaded_libraries().erase(found);
    }
}

// The port kind a TYPE asks for, or none when TYPE is no kind (the library says so).
std::optional<HarmonodePortKind> port_kind_of(const std::optional<std::string>& type)
{
    if (!type) return std::nullopt;
    if (same_ignoring_case(*type, kKindVoltage)) return HARMONODE_PORT_VOLTAGE;
    if (same_ignoring_case(*type, kKindCurrent)) return HARMONODE_PORT_CURRENT;
    return std::nullopt;
}

std::optional<std::string> text_or_none(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// A file name from the netlist: a relative one is taken from folder, the folder of the
// netlist ngspice was given, wherever the line is (the rule of harmonode-spice too). A
// bare name stays bare: the library puts the host directory, that same folder, in front.
std::string name_from_folder(const std::string& name, const std::string& folder)
{
    const std::filesystem::path path(name);
    if (path.is_absolute() || folder.empty()) return with_case_on_disk(name, "");
    if (!path.has_parent_path()) return with_case_on_disk(name, folder);
    return with_case_on_disk((std::filesystem::path(folder) / path).string(), "");
}

// The folder relative names are taken from. On Windows the library gives a name without a
// drive letter the host directory's drive and folder in place of its own, so "sub\t.mdx"
// from a folder ngspice names relatively (".\") would lose "sub": the folder is made
// whole there, drive letter and all.
std::string host_folder(const char* input_path)
{
    std::error_code no_folder;
    std::string folder = input_path != nullptr ? std::string(input_path)
                                               : std::filesystem::current_path(no_folder).string();
#ifdef _WIN32
    if (!folder.empty()) {
        const std::filesystem::path whole = std::filesystem::absolute(folder, no_folder);
        if (!no_folder) folder = whole.string();
    }
#endif
    return folder;
}

// The MDX file the model names, and the parameter that names it: file takes the name as
// typed (ngspice keeps the case and the blanks of a quoted file="..."), ch with its blanks
// written as \040.
struct NamedFile {
    std::optional<std::string> name;
    const char* parameter = "file";  // the one the hints name when neither is given
};

NamedFile named_file(const HarmonodeCodeModelSettings& settings)
{
    if (settings.file != nullptr && settings.ch != nullptr) {
        throw run_failure(
            "the model names its MDX file twice, with file and with ch: give "
            "only file=\"...\"");
    }
    if (settings.file != nullptr) return {std::string(settings.file), "file"};
    if (settings.ch != nullptr) return {decoded_file_name(settings.ch), "ch"};
    return {};
}

// The MDX files whose findings have been printed since the circuit's setup began, each
// with the time it was last written: the devices sharing a file print them once.
std::set<std::pair<std::string, std::filesystem::file_time_type>>& files_checked()
{
    static std::set<std::pair<std::string, std::filesystem::file_time_type>> files;
    return files;
}

SourceKind source_kind(HarmonodePortKind kind)
{
    return kind == HARMONODE_PORT_VOLTAGE ? SourceKind::kVoltage : SourceKind::kCurrent;
}

const char* port_text(HarmonodePortKind kind)
{
    return kind == HARMONODE_PORT_VOLTAGE ? "a voltage port (%vd or %v)"
                                          : "a current port (%id or %i)";
}

// One accepted point of the transient.
struct AcceptedPoint {
    double time;
    std::array<double, kVariableCount> values;
};

}  // namespace

struct HarmonodeCodeModelSource;

namespace {

// The sources whose instances are open, for the exit handler.
std::set<HarmonodeCodeModelSource*>& open_sources()
{
    static std::set<HarmonodeCodeModelSource*> sources;
    return sources;
}

}  // namespace

struct HarmonodeCodeModelSource {
    HarmonodeCodeModelMessage message = nullptr;
    HarmonodePortKind port_kind = HARMONODE_PORT_VOLTAGE;
    std::string library_path;
    bool holds_library = false;
    std::unique_ptr<ModelInstance> instance;
    bool failed = false;

    std::optional<StepInput> evaluated;  // the last evaluation, not accepted yet
    double evaluated_value = 0.0;        // its source value
    std::optional<AcceptedPoint> accepted;
    std::optional<AcceptedPoint> accepted_before;

    void say(const std::string& text) const
    {
        if (message != nullptr) message(text.c_str());
    }
    void fail(const std::string& text)
    {
        failed = true;
        say("harmonode: " + text);
    }
};

namespace {

// The checker's findings on the file the library will load, printed once per file: with
// check "error" an error of it stops the device, with "warn" it is printed as a warning.
void check_file(const HarmonodeCodeModelSource& source, const std::string& ch,
                const std::string& folder, FileCheck mode)
{
    CheckOptions options;
    if (!folder.empty()) options.host_directory = folder;
    const MdxCheckResult result = check_mdx_file(ch, options);
    if (!result.readable) return;  // the library says so itself
    const bool stops = mode == FileCheck::kError && result.has_errors();
    std::error_code no_time;
    const auto written = std::filesystem::last_write_time(result.file, no_time);
    if (files_checked().insert({result.file, written}).second) {
        for (const CheckFinding& finding : result.findings) {
            const bool error = stops && finding.severity == FindingSeverity::error;
            source.say(std::string(error ? "harmonode: " : "harmonode: warning: ") +
                       format_finding(finding));
        }
    }
    if (stops) {
        throw run_failure("the MDX file " + result.file +
                          " is not what it says (above); mend it, or give the model check=\"warn\" "
                          "to run it as the library reads it");
    }
}

// The files the check and the library read for ch: the MDX file, or a pair's two files.
std::vector<std::string> files_read(const std::string& ch, const std::string& folder)
{
    bool pair = false;
    const std::optional<std::string> header = resolved_mdx_name(
        ch, folder.empty() ? std::nullopt : std::optional<std::string>(folder), &pair);
    if (!header) return {};
    std::vector<std::string> files = {*header};
    if (pair && !header->empty()) {
        std::string data = *header;
        data.back() = data.back() == 'K' || data.back() == 'A' ? 'A' : 'a';
        files.push_back(data);
    }
    return files;
}

void open_instance(HarmonodeCodeModelSource& source, const HarmonodeCodeModelSettings& settings)
{
    const std::optional<std::string> check = text_or_none(settings.check);
    const std::optional<FileCheck> mode = file_check_of(check);
    if (!mode) throw run_failure("check \"" + *check + "\" is none of error, warn and off");

    InstanceOptions options;
    // ngspice's input path; without one, the folder ngspice runs in.
    const std::string folder = host_folder(settings.host_directory);
    const NamedFile mdx_file = named_file(settings);
    if (mdx_file.name) options.ch = in_windows_code_page(name_from_folder(*mdx_file.name, folder));
    options.type = text_or_none(settings.type);
    if (!folder.empty()) options.host_directory = folder;
    options.on_message = [&source,
                          file = HostInstanceFile{options.ch, options.type, options.host_directory,
                                                  std::nullopt, mdx_file.parameter,
                                                  "type"}](const std::string& text) {
        source.say(text);
        if (const auto hint = hint_after_message("harmonode", text, file)) source.say(*hint);
    };

    const std::optional<HarmonodePortKind> wanted = port_kind_of(options.type);
    if (wanted && *wanted != source.port_kind) {
        throw run_failure("type=" + *options.type + " needs " + port_text(*wanted) +
                          ", the device has " + port_text(source.port_kind));
    }
    // What was checked must be what the library loads: a file replaced in between is told.
    std::optional<UnchangedFiles> checked;
    if (options.ch && *mode != FileCheck::kOff) {
        checked.emplace(files_read(*options.ch, folder));
        check_file(source, *options.ch, folder, *mode);
    }

    source.library_path =
        settings.lib != nullptr
            ? in_windows_code_page(name_from_folder(decoded_file_name(settings.lib), folder))
            : locate_library(code_model_file().parent_path()).string();
    const ModelLibrary& library = acquire_library(source.library_path);
    source.holds_library = true;
    source.instance = std::make_unique<ModelInstance>(library, std::move(options));
    if (const std::optional<std::string> changed = checked ? checked->changed() : std::nullopt) {
        const std::string text = "the MDX file " + *changed +
                                 " changed while it was checked and loaded: what runs may not "
                                 "be what was checked";
        if (*mode == FileCheck::kError) throw run_failure(text + "; run again once it is written");
        source.say("harmonode: warning: " + text);
    }
    // The library decides what TYPE means; ngspice drives the port as the netlist says.
    if (!declares_ideal_source(source.instance->matrix_positions(),
                               source.instance->checked_matrix(), source_kind(source.port_kind))) {
        throw run_failure(std::string("the instance did not declare the equations of ") +
                          (source.port_kind == HARMONODE_PORT_VOLTAGE ? "a voltage" : "a current") +
                          " source, which the device's port makes it");
    }
}

// Closes the instance and lets go of its library; the source itself stays (ngspice's
// device still points at it).
void close_instance(HarmonodeCodeModelSource& source)
{
    open_sources().erase(&source);
    std::unique_ptr<ModelInstance> instance = std::move(source.instance);
    try {
        if (instance) instance->close();
    } catch (...) {
        instance.reset();
        if (source.holds_library) release_library(source.library_path);
        source.holds_library = false;
        throw;
    }
    instance.reset();
    if (source.holds_library) release_library(source.library_path);
    source.holds_library = false;
}

void close_everything_at_exit()
{
    const std::set<HarmonodeCodeModelSource*> sources = open_sources();
    for (HarmonodeCodeModelSource* source : sources) {
        try {
            close_instance(*source);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "harmonode: %s\n", error.what());
        }
        source->failed = true;
    }
}

}  // namespace

extern "C" HarmonodeCodeModelSource* harmonode_source_open(
    const HarmonodeCodeModelSettings* settings)
{
    auto* source = new (std::nothrow) HarmonodeCodeModelSource;
    if (source == nullptr) return nullptr;
    source->message = settings->message;
    source->port_kind = settings->port_kind;
    try {
        open_sources().insert(source);
        open_instance(*source, *settings);
    } catch (const std::exception& error) {
        try {
            close_instance(*source);
        } catch (const std::exception&) {
            // The first error is the one the user needs.
        }
        source->fail(error.what());
    }
    return source;
}

extern "C" void harmonode_source_set_message(HarmonodeCodeModelSource* source,
                                             HarmonodeCodeModelMessage message)
{
    if (source != nullptr) source->message = message;
}

extern "C" void harmonode_source_checks_begin(void)
{
    files_checked().clear();
}

extern "C" int harmonode_source_failed(const HarmonodeCodeModelSource* source)
{
    return source == nullptr || source->failed || !source->instance;
}

extern "C" void harmonode_source_new_analysis(HarmonodeCodeModelSource* source)
{
    source->evaluated.reset();
    source->accepted.reset();
    source->accepted_before.reset();
}

extern "C" void harmonode_source_note_accepted(HarmonodeCodeModelSource* source,
                                               double last_accepted_time)
{
    if (harmonode_source_failed(source) || !source->evaluated) return;
    if (source->evaluated->time != last_accepted_time) return;
    if (source->accepted && source->accepted->time >= last_accepted_time) return;
    try {
        source->instance->accept();
    } catch (const std::exception& error) {
        source->fail(error.what());
        return;
    }
    source->accepted_before = source->accepted;
    source->accepted = AcceptedPoint{source->evaluated->time, source->evaluated->values};
    source->evaluated.reset();
}

extern "C" int harmonode_source_evaluate(HarmonodeCodeModelSource* source, double time,
                                         double positive_voltage, double negative_voltage,
                                         double current, double* value)
{
    if (harmonode_source_failed(source)) return 0;
    // Newton iterations at one time: the library's value depends on the time and the
    // accepted points only, so it runs once per time; the accepted point will record the
    // last iterate's voltages and current.
    if (source->evaluated && source->evaluated->time == time) {
        source->evaluated->values = {
            positive_voltage, negative_voltage,
            source->port_kind == HARMONODE_PORT_CURRENT ? source->evaluated_value : current};
        *value = source->evaluated_value;
        return 1;
    }
    StepInput input;
    input.time = time;
    input.values = {positive_voltage, negative_voltage, current};
    if (source->accepted && source->accepted_before &&
        source->accepted->time > source->accepted_before->time) {
        const double span = source->accepted->time - source->accepted_before->time;
        for (std::size_t i = 0; i < kVariableCount; ++i) {
            input.derivatives[i] =
                (source->accepted->values[i] - source->accepted_before->values[i]) / span;
        }
    }
    try {
        const StepResult result = source->instance->step(input);
        if (!result.source_value) throw run_failure("the time step wrote no source value");
        // A current source's current is its own value: so the accepted point records it.
        if (source->port_kind == HARMONODE_PORT_CURRENT) {
            input.values[kVariableBranch] = *result.source_value;
        }
        *value = *result.source_value;
        source->evaluated_value = *value;
    } catch (const std::exception& error) {
        source->fail(error.what());
        return 0;
    }
    source->evaluated = input;
    return 1;
}

extern "C" void harmonode_source_close(HarmonodeCodeModelSource* source,
                                       HarmonodeCodeModelMessage message_after_close)
{
    if (source == nullptr) return;
    source->message = message_after_close;
    try {
        close_instance(*source);
    } catch (const std::exception& error) {
        source->say(std::string("harmonode: ") + error.what());
    }
    delete source;
}
