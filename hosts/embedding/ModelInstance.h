// One instance of the library's model, driven through the callbacks the library installed
// on it: the part of a host that every host program shares.
//
//     ModelInstance instance(library, options);     // register, declare, initialise
//     StepResult result = instance.step(input);      // every evaluation of a time point
//     instance.accept();                             // every accepted time point
//     std::vector<std::uint8_t> record = instance.save();
//     instance.close();                              // also done by the destructor
//
// The instance is the embedding layer's own CModUser (EmbeddedInstance.h): it answers the
// library from the options and the step's input, and keeps what a step writes in fixed
// places. No trace is written unless the embedding program plugs one in
// (InstanceOptions::trace): then the tracing layer (hosts/recording/TracingHost.h) is put
// around it and the library talks to that.
//
// Every call into the library is guarded. Its Report2Sim messages reach the embedding
// program through InstanceOptions::on_message as they arrive. A failing call becomes a
// run-failure HostError that names the callback, by its exported name when the library
// exports it ("the time-step callback Simulate_Harmonode returned 0"); a callback the
// library did not install is one too ("the library installed no time-step callback on
// the instance"). After such an error the instance can still be closed.
//
// The contract the instance's values follow (variables, outputs, matrix entries, the
// archive record) is the model's, host/HarmonodeModel.h; a step's input and result
// (StepInput, StepResult) are declared in EmbeddedInstance.h.
//
// An instance is used by one thread at a time; instances of one library may run on
// different threads. The ModelLibrary must outlive its instances.
#ifndef HARMONODE_HOSTS_EMBEDDING_MODELINSTANCE_H
#define HARMONODE_HOSTS_EMBEDDING_MODELINSTANCE_H

#include "host/HarmonodeModel.h"
#include "host/VantorixUser.h"
#include "hosts/embedding/EmbeddedInstance.h"
#include "hosts/embedding/MatrixCheck.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/recording/TracingHost.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace embedding {

// How the host answers the instance's questions.
struct InstanceOptions {
    // The parameters "CH" (the MDX file) and "TYPE" (V_Src or I_Src), verbatim; an
    // absent one is answered with null.
    std::optional<std::string> ch;
    std::optional<std::string> type;
    // The directory getPATH answers (where a bare file name is looked up); absent:
    // getPATH answers 0.
    std::optional<std::string> host_directory;
    // Receives each message the library sends (Report2Sim), as it arrives. An exception
    // it throws reaches the caller after the library's call has returned.
    std::function<void(const std::string&)> on_message;
    // Every host operation the library calls is written here (null: no trace, and no cost
    // of one).
    recording::Trace* trace = nullptr;

    // Answers that only a host testing the library's refusals changes.
    std::optional<std::string> def_name;  // absent: the name the library declared
    eAnlsType analysis = ANLS_TYPE_0;
    bool gives_memory = true;  // false: AllocateUserDataMemory answers null
};

class ModelInstance {
public:
    // Has the library install its callbacks on a new instance (RegisterUMODELFct), then
    // calls the declaration and the initialisation callbacks. A run failure when one of
    // them is missing, returns 0 or passes out an error; an instance whose
    // initialisation began is closed again (quietly) before the error leaves.
    ModelInstance(const ModelLibrary& library, InstanceOptions options);
    // Closes the instance if it is open; errors are dropped (call close() to see them).
    ~ModelInstance();
    ModelInstance(const ModelInstance&) = delete;
    ModelInstance& operator=(const ModelInstance&) = delete;

    // The matrix positions the library declared and the values it set, in its order.
    const std::vector<MatrixPosition>& matrix_positions() const { return host_.matrix_positions(); }
    const std::vector<CMatrixEntry>& matrix_values() const { return host_.matrix_values(); }
    // The values, checked (checked_matrix in MatrixCheck.h).
    std::vector<CMatrixEntry> checked_matrix() const;

    // The time-step callback on the input. A run failure when it returns 0, passes out an
    // error or writes a right side outside the three rows.
    StepResult step(const StepInput& input);
    // The acceptance callback: the point last evaluated is accepted.
    void accept();
    // The save callback: the instance's archive record (HarmonodeModel.h), whole.
    std::vector<std::uint8_t> save();
    // The restore callback on a whole archive record. Bytes the library did not read fail
    // the restore ("<origin>: N bytes follow the archive record the library read"; without
    // origin the message begins with the count).
    void restore(const std::vector<std::uint8_t>& record, const std::string& origin = "");
    // The close callback, once, if the initialisation began; later calls do nothing.
    void close();
    bool is_open() const { return initialised_; }

private:
    template <typename What, typename Call>
    std::int32_t call_library(const What& what, Call&& call);
    std::string describe(const char* role, const void* callback) const;
    void call_instance_callback(const char* role, UMODFCT callback);
    void call_serializer(const char* role, CArchive& archive);

    const ModelLibrary& library_;
    InstanceOptions options_;
    std::exception_ptr message_error_;
    EmbeddedInstance host_;
    std::optional<recording::TracingInstance> tracer_;  // around host_ when a trace is plugged in
    CModUser* facing_ = nullptr;  // what the library is handed: the tracer or host_
    bool initialised_ = false;
};

}  // namespace embedding

#endif
