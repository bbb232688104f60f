/*
 * Loads the model library and runs its registration functions and the callbacks it installs on the
 * one instance held here. Each call passes through guarded(), which prints the messages the
 * library left in the instance, turns exceptions into run failures and empties the trace.
 * Registration has to come before the callbacks, since a callback whose pointer is still null
 * fails the run. initialize() arms close(), which does nothing without it.
 */
#include "hosts/sim/LoadedModel.h"

#include "hosts/sim/SimError.h"
#include "platform/Archive.h"

#include <exception>

LoadedModel::LoadedModel(const std::string& library_path)
{
    if (!library_.open(library_path)) {
        throw usage_error("the library can not be loaded: " + library_.error());
    }
    if (!find_model_entry_points(library_, &entry_points_)) {
        throw usage_error(library_path + " is no model library: " + library_.error());
    }
    // The lambda holds this object's address, which stays valid because the class can be neither
    // copied nor assigned.
    instance_.name_callback = [this](const void* address) {
        return library_.exported_name_of(address);
    };
    trace_.set_on(false);
}

void LoadedModel::trace_to(std::FILE* file)
{
    trace_.set_on(file != nullptr);
    trace_.mirror_to(file);
}

void LoadedModel::relay_messages()
{
    // relayed_ persists between calls, so each message is printed once: with 3 already printed and
    // 5 held, only those at index 3 and 4 follow.
    for (; relayed_ < instance_.messages.size(); ++relayed_) {
        std::fputs(instance_.messages[relayed_].c_str(), stderr);
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

// Returns the callback's status without judging it; the callers treat 0 as failure, while close()
// after a failure ignores it. Messages are relayed before the throw, so that the library's own
// explanation comes ahead of the error.
template <typename Call>
std::int32_t LoadedModel::guarded(const std::string& what, Call call)
{
    std::int32_t status = 0;
    try {
        status = call();
    } catch (const std::exception& error) {
        relay_messages();
        throw run_failure(what + " passed out an error: " + error.what());
    } catch (...) {
        relay_messages();
        throw run_failure(what + " passed out an error of unknown kind");
    }
    relay_messages();
    // The trace holds nothing after its last line that would need keeping.
    if (trace_.on()) trace_.clear();
    return status;
}

// Adds the exported name when the library has one for this address, so an error can name the
// function as well as its role.
std::string LoadedModel::describe(const char* role, const void* callback) const
{
    const std::string name = library_.exported_name_of(callback);
    return "the " + std::string(role) + (name.empty() ? std::string() : " " + name);
}

std::optional<std::string> LoadedModel::declare_model()
{
    const auto status = guarded(
        "RegisterUserModel", [&] { return entry_points_.register_user_model(0, &declaration_); });
    if (status == 0) throw run_failure("RegisterUserModel returned 0");
    return declaration_.def_name;
}

void LoadedModel::register_instance()
{
    const auto status =
        guarded("RegisterUMODELFct", [&] { return entry_points_.register_instance(&instance_); });
    if (status == 0) throw run_failure("RegisterUMODELFct returned 0");
}

void LoadedModel::call_instance_callback(const char* role, UMODFCT callback)
{
    if (callback == nullptr) {
        throw run_failure(std::string("the library installed no ") + role + " on the instance");
    }
    const std::string what = describe(role, reinterpret_cast<const void*>(callback));
    if (guarded(what, [&] { return callback(&instance_); }) == 0) {
        throw run_failure(what + " returned 0");
    }
}

void LoadedModel::prepare()
{
    call_instance_callback("declaration callback", instance_.installed.prepare);
}

void LoadedModel::initialize()
{
    // From the first call on, the library may hold a table that the close callback releases.
    initialised_ = instance_.installed.initialize != nullptr;
    call_instance_callback("initialisation callback", instance_.installed.initialize);
}

void LoadedModel::simulate()
{
    call_instance_callback("time-step callback", instance_.installed.simulate);
}

void LoadedModel::validate()
{
    call_instance_callback("acceptance callback", instance_.installed.validate);
}

// Kept apart from call_instance_callback() because a serializer also takes the archive. One
// callback both saves and restores; the archive's mode selects the direction.
void LoadedModel::call_serializer(const char* role, CArchive& archive)
{
    const UMODSERFCT callback = instance_.installed.serialize;
    if (callback == nullptr) {
        throw run_failure("the library installed no save and restore callback on the instance");
    }
    const std::string what = describe(role, reinterpret_cast<const void*>(callback));
    if (guarded(what, [&] { return callback(archive, &instance_); }) == 0) {
        throw run_failure(what + " returned 0");
    }
}

std::vector<std::uint8_t> LoadedModel::store()
{
    CMemoryArchiveStream stream;
    CArchive archive(stream, CArchive::store);
    call_serializer("save callback", archive);
    return stream.Bytes();
}

void LoadedModel::restore(const std::vector<std::uint8_t>& record, const std::string& file_name)
{
    CMemoryArchiveStream stream(record);
    CArchive archive(stream, CArchive::load);
    call_serializer("restore callback", archive);
    // A callback may succeed without reading everything. If it stops at byte 100 of a 120-byte
    // record, the run fails and reports 20 bytes left over.
    if (stream.Position() != record.size()) {
        throw run_failure(file_name + ": " + std::to_string(record.size() - stream.Position()) +
                          " bytes follow the archive record the library read");
    }
}

void LoadedModel::close(bool strict)
{
    if (!initialised_) return;
    // Cleared before the callback runs, so a second close() does nothing even when the first one
    // threw.
    initialised_ = false;
    const UMODFCT callback = instance_.installed.close;
    if (callback == nullptr) {
        if (strict) throw run_failure("the library installed no close callback on the instance");
        return;
    }
    if (strict) {
        call_instance_callback("close callback", callback);
        return;
    }
    // After a failure the run's own error is what the user needs to see.
    try {
        // Goes straight to guarded(), so a returned 0 is dropped while messages still reach
        // stderr.
        guarded("close callback", [&] { return callback(&instance_); });
    } catch (const SimError&) {
    }
}
