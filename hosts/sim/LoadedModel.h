// The model library as harmonode-sim drives it: loaded at run time, its model declared,
// one instance handed to it, and the instance's callbacks called through the pointers that
// the library installed. The instance is the recording host's, so that --trace shows every
// host operation the library calls.
//
// Every call into the library is guarded: the messages it sent (Report2Sim) go to stderr
// as they are, one line each, and an error passing out of it becomes a SimError of the
// run, so that the program ends cleanly.
#ifndef HARMONODE_HOSTS_SIM_LOADEDMODEL_H
#define HARMONODE_HOSTS_SIM_LOADEDMODEL_H

#include "host/VantorixUser.h"
#include "hosts/common/DynamicLibrary.h"
#include "hosts/recording/RecordingHost.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class LoadedModel {
public:
    // Loads the library and finds its two registration functions; a usage-kind SimError
    // when it cannot be loaded or lacks them.
    explicit LoadedModel(const std::string& library_path);
    LoadedModel(const LoadedModel&) = delete;
    LoadedModel& operator=(const LoadedModel&) = delete;

    // Trace of every host operation, mirrored to file (null: no trace is kept).
    void trace_to(std::FILE* file);

    // RegisterUserModel(0, ...): the name the library declared, or none.
    std::optional<std::string> declare_model();
    // RegisterUMODELFct on the instance, whose answers have been set in instance().
    void register_instance();

    // The callbacks; each fails the run when it is missing, returns 0 or raises an error.
    void prepare();
    void initialize();
    void simulate();
    void validate();
    std::vector<std::uint8_t> store();
    // Loads the instance from a whole archive record; bytes left over fail the run.
    void restore(const std::vector<std::uint8_t>& record, const std::string& file_name);
    // The close callback after an initialisation; result and errors reported when strict.
    void close(bool strict);
    bool initialised() const { return initialised_; }

    RecordingInstance& instance() { return instance_; }

private:
    template <typename Call>
    std::int32_t guarded(const std::string& what, Call call);
    std::string describe(const char* role, const void* callback) const;
    void call_instance_callback(const char* role, UMODFCT callback);
    void call_serializer(const char* role, CArchive& archive);
    void relay_messages();

    DynamicLibrary library_;
    ModelEntryPoints entry_points_;
    Trace trace_;
    RecordingDecl declaration_{trace_};
    RecordingInstance instance_{trace_};
    std::size_t relayed_ = 0;
    bool initialised_ = false;
};

#endif
