#include "hosts/embedding/ModelInstance.h"

#include "host/HarmonodeModel.h"
#include "hosts/embedding/GuardedCall.h"
#include "hosts/program_kit/HostError.h"
#include "platform/Archive.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>

using program_kit::run_failure;

namespace embedding {

namespace {

// The bytes a save callback writes, kept whole. The record's first field is its row
// count: once it has arrived, room for the whole record is taken at once, so that a
// record of tens of millions of rows is never copied while it grows (a growing vector
// holds its old and its new block at once) and is handed on without a copy.
class SavedRecordStream : public CArchiveStream {
public:
    std::size_t Write(const void* pData, std::size_t nBytes) override
    {
        const auto* p = static_cast<const std::uint8_t*>(pData);
        const bool count_arrives = bytes_.size() < 4 && bytes_.size() + nBytes >= 4;
        bytes_.insert(bytes_.end(), p, p + nBytes);
        if (count_arrives) reserve_whole_record();
        return nBytes;
    }
    std::size_t Read(void*, std::size_t) override { return 0; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    void reserve_whole_record()
    {
        CMemoryArchiveStream head(std::vector<std::uint8_t>(bytes_.begin(), bytes_.begin() + 4));
        CArchive archive(head, CArchive::load);
        std::uint32_t row_count = 0;
        archive >> row_count;
        try {
            bytes_.reserve(static_cast<std::size_t>(RecordBytes(row_count)));
        } catch (const std::bad_alloc&) {
            // Grown as it comes instead; the decoder tells a count that does not fit.
        } catch (const std::length_error&) {
        }
    }

    std::vector<std::uint8_t> bytes_;
};

InstanceAnswers answers_of(const InstanceOptions& options, const ModelLibrary& library)
{
    InstanceAnswers answers;
    answers.def_name = options.def_name ? options.def_name : library.model_name();
    answers.analysis = options.analysis;
    answers.ch = options.ch;
    answers.type = options.type;
    answers.host_directory = options.host_directory;
    answers.gives_memory = options.gives_memory;
    return answers;
}

}  // namespace

ModelInstance::ModelInstance(const ModelLibrary& library, InstanceOptions options)
    : library_(library),
      options_(std::move(options)),
      host_(answers_of(options_, library), [this](const std::string& message) {
          if (!options_.on_message || message_error_) return;
          try {
              options_.on_message(message);
          } catch (...) {
              message_error_ = std::current_exception();
          }
      })
{
    if (options_.trace != nullptr) {
        tracer_.emplace(host_, *options_.trace, [&library](const void* address) {
            return library.exported_name_of(address);
        });
    }
    facing_ = tracer_ ? static_cast<CModUser*>(&*tracer_) : &host_;

    const std::int32_t status =
        call_library([] { return std::string("RegisterUMODELFct"); },
                     [&] { return library.entry_points().register_instance(facing_); });
    if (status == 0) throw run_failure("RegisterUMODELFct returned 0");
    call_instance_callback("declaration callback", host_.installed().prepare);
    // From the first call on, the library may hold a table that the close callback releases.
    initialised_ = host_.installed().initialize != nullptr;
    try {
        call_instance_callback("initialisation callback", host_.installed().initialize);
    } catch (...) {
        try {
            close();
        } catch (...) {
            // The initialisation's own error is what the user needs to see.
        }
        throw;
    }
}

ModelInstance::~ModelInstance()
{
    try {
        close();
    } catch (...) {
        // A destructor reports nothing; close() first to see the close's errors.
    }
}

template <typename What, typename Call>
std::int32_t ModelInstance::call_library(const What& what, Call&& call)
{
    std::int32_t status = 0;
    try {
        status = guarded_call(what, call);
    } catch (...) {
        // The library's own error is the one to report.
        message_error_ = nullptr;
        throw;
    }
    if (message_error_) {
        std::exception_ptr error = message_error_;
        message_error_ = nullptr;
        std::rethrow_exception(error);
    }
    return status;
}

std::string ModelInstance::describe(const char* role, const void* callback) const
{
    const std::string name = library_.exported_name_of(callback);
    return "the " + std::string(role) + (name.empty() ? std::string() : " " + name);
}

void ModelInstance::call_instance_callback(const char* role, UMODFCT callback)
{
    if (callback == nullptr) {
        throw run_failure(std::string("the library installed no ") + role + " on the instance");
    }
    const auto what = [&] { return describe(role, reinterpret_cast<const void*>(callback)); };
    if (call_library(what, [&] { return callback(facing_); }) == 0) {
        throw run_failure(what() + " returned 0");
    }
}

void ModelInstance::call_serializer(const char* role, CArchive& archive)
{
    const UMODSERFCT callback = host_.installed().serialize;
    if (callback == nullptr) {
        throw run_failure("the library installed no save and restore callback on the instance");
    }
    const auto what = [&] { return describe(role, reinterpret_cast<const void*>(callback)); };
    if (call_library(what, [&] { return callback(archive, facing_); }) == 0) {
        throw run_failure(what() + " returned 0");
    }
}

std::vector<CMatrixEntry> ModelInstance::checked_matrix() const
{
    return embedding::checked_matrix(host_.matrix_positions(), host_.matrix_values());
}

StepResult ModelInstance::step(const StepInput& input)
{
    host_.start_step(input);
    call_instance_callback("time-step callback", host_.installed().simulate);
    if (const auto& row = host_.stray_row()) {
        throw run_failure("the library wrote a right side in row " + std::to_string(*row) +
                          ", outside the instance's three variables");
    }
    StepResult result = host_.written();
    if (const auto& own = result.right_sides[kSourceRow]) result.source_value = -*own;
    return result;
}

void ModelInstance::accept()
{
    call_instance_callback("acceptance callback", host_.installed().validate);
}

std::vector<std::uint8_t> ModelInstance::save()
{
    SavedRecordStream stream;
    {
        CArchive archive(stream, CArchive::store);
        call_serializer("save callback", archive);
    }
    return stream.take();
}

void ModelInstance::restore(const std::vector<std::uint8_t>& record, const std::string& origin)
{
    CMemoryArchiveStream stream(record);
    CArchive archive(stream, CArchive::load);
    call_serializer("restore callback", archive);
    if (stream.Position() != record.size()) {
        throw run_failure((origin.empty() ? std::string() : origin + ": ") +
                          std::to_string(record.size() - stream.Position()) +
                          " bytes follow the archive record the library read");
    }
}

void ModelInstance::close()
{
    if (!initialised_) return;
    initialised_ = false;
    call_instance_callback("close callback", host_.installed().close);
}

}  // namespace embedding
