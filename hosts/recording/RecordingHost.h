// The recording host: a CUModDecl and a CModUser for tests that answer from values a test
// sets and keep everything the library did, inside the tracing layer (TracingHost.h), so
// that every operation the library calls is also a line of the trace.
#ifndef HARMONODE_HOSTS_RECORDING_RECORDINGHOST_H
#define HARMONODE_HOSTS_RECORDING_RECORDINGHOST_H

#include "host/HarmonodeModel.h"
#include "host/VantorixUser.h"
#include "hosts/recording/HostAnswers.h"
#include "hosts/recording/TracingHost.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace recording {

// Names that installed callbacks are printed with: the exported function a pointer is.
using CallbackNames = std::vector<std::pair<const void*, std::string>>;

// What the library declared, kept.
struct RecordedDeclaration {
    std::optional<std::string> def_name;
    std::optional<std::int32_t> model_type;
    std::optional<std::uint32_t> sim_pref;
};

class RecordingDecl final : public RecordedDeclaration, public TracingDecl {
public:
    explicit RecordingDecl(Trace& trace) : TracingDecl(record_, trace), record_(*this) {}

private:
    class Record final : public CUModDecl {
    public:
        explicit Record(RecordedDeclaration& kept) : kept_(kept) {}
        std::int32_t SetDefName(const char* szName) override;
        std::int32_t SetModelType(eUModType eType) override;
        std::int32_t SetSimPref(std::uint32_t nPref) override;

    private:
        RecordedDeclaration& kept_;
    };
    Record record_;
};

// What the recording host answers and what it kept of the library's calls.
struct RecordedInstance {
    // --- what the host answers -------------------------------------------------------
    std::optional<std::string> def_name = std::string(kDefinitionName);  // nullopt: null
    eAnlsType analysis_type = ANLS_TYPE_0;
    std::map<std::string, std::optional<std::string>> parameters;  // absent or nullopt: null
    double time = 0.0;
    double state[3] = {0.0, 0.0, 0.0};
    double derivative[3] = {0.0, 0.0, 0.0};
    bool gives_memory = true;
    std::optional<std::uint32_t>
        reported_size;                     // what GetUserData reports instead of the real size
    std::optional<std::string> host_path;  // nullopt: getPATH returns 0
    std::set<std::string> rejected;        // set/add operations answered with 0
    CallbackNames callback_names;
    // Asked for the names of callbacks that callback_names does not list ("" if unknown),
    // so that a host which loaded the library can print them by their exported names.
    std::function<std::string(const void*)> name_callback;

    // --- what the library did --------------------------------------------------------
    InstalledCallbacks installed;
    std::vector<std::string> messages;  // Report2Sim texts
    // Called with each Report2Sim text as it arrives, after it joined messages.
    std::function<void(const std::string&)> message_callback;
    std::vector<std::pair<std::int32_t, std::int32_t>> symbolic_entries;
    std::vector<std::tuple<std::int32_t, std::int32_t, double>> real_entries;
    std::map<std::int32_t, double> right_sides;
    std::map<std::string, double> outputs;
    std::vector<std::string> declared;  // names of pins, parameters and outputs in order
    void* user_data = nullptr;
    std::uint32_t user_data_size = 0;
};

class RecordingInstance final : public RecordedInstance, public TracingInstance {
public:
    explicit RecordingInstance(Trace& trace);
    RecordingInstance(const RecordingInstance&) = delete;
    RecordingInstance& operator=(const RecordingInstance&) = delete;

    // Answers the library from the fields above and keeps what it did there.
    class Answers final : public CModUser {
    public:
        explicit Answers(RecordedInstance& kept) : kept_(kept) {}

        HX_CMODUSER_OPERATIONS

    private:
        std::int32_t answer(const char* operation) const;
        const char* parameter(const char* name) const;

        RecordedInstance& kept_;
        std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;  // user-data memory the host owns
    };

private:
    std::string callback_name(const void* address) const;

    Answers answers_;
};

}  // namespace recording

#endif
