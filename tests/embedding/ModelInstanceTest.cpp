// One instance driven through the embedding layer on the built library: the values of a
// step, the record it saves and restores, the errors of each callback named, the
// library's messages delivered, and a trace plugged in.
#include "host/HarmonodeModel.h"
#include "hosts/embedding/ModelInstance.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/program_kit/HostError.h"
#include "tests/plugin/ExpectedTraces.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using embedding::ideal_entries;
using embedding::InstanceOptions;
using embedding::library_beside_program;
using embedding::ModelInstance;
using embedding::ModelLibrary;
using embedding::SourceKind;
using embedding::StepInput;
using embedding::StepResult;
using program_kit::HostError;
using program_kit::kExitRunFailed;
using recording::Trace;

namespace {

// A constant 1.5 and 10*sin(2*pi*50*t + 0.5).
const char kWave[] = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n0;1.5;0;\n50;10;0.5;\n";
const char kInvalidCall[] = "Fourier: Invalid UDC call. Required: MDX-file-path[, V_Src|I_Src].";

double wave_at(double t)
{
    return 1.5 + 10.0 * std::sin(2.0 * std::numbers::pi * 50.0 * t + 0.5);
}

double little_endian_double(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < 8; ++k) bits |= std::uint64_t{bytes.at(offset + k)} << (8 * k);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The message expected from a run failure, or a test failure when none came.
std::string run_failure_of(const std::function<void()>& call)
{
    try {
        call();
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitRunFailed) << error.what();
        return error.what();
    }
    ADD_FAILURE() << "no HostError";
    return "";
}

class ModelInstanceTest : public testing::Test {
protected:
    InstanceOptions wave_options(const char* kind = kKindVoltage)
    {
        InstanceOptions options;
        options.ch = "wave.mdx";
        options.type = kind;
        options.host_directory = dir_.path().string();
        options.on_message = [this](const std::string& message) { messages_.push_back(message); };
        return options;
    }

    TempDir dir_;
    std::vector<std::string> messages_;
    ModelLibrary library_{library_beside_program()};

    void SetUp() override { dir_.write("wave.mdx", kWave); }
};

struct KindCase {
    const char* name;
    const char* type;
    std::vector<CMatrixEntry> entries;
};

HX_PRINTS_AS_NAME(KindCase)

class EachSourceKind : public ModelInstanceTest, public testing::WithParamInterface<KindCase> {};

bool same_entries(const std::vector<CMatrixEntry>& a, const std::vector<CMatrixEntry>& b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const CMatrixEntry& x, const CMatrixEntry& y) {
            return x.m_nRow == y.m_nRow && x.m_nColumn == y.m_nColumn && x.m_dValue == y.m_dValue;
        });
}

// Each kind declares its contract's entries, and a step answers from the input it got.
TEST_P(EachSourceKind, DeclaresItsEntriesAndStepsFromTheInput)
{
    ModelInstance instance(library_, wave_options(GetParam().type));
    EXPECT_TRUE(same_entries(instance.checked_matrix(), GetParam().entries));
    ASSERT_EQ(instance.matrix_positions().size(), GetParam().entries.size());

    StepInput input;
    input.time = 0.0025;
    input.values = {3.0, 1.0, -0.25};
    input.derivatives = {40.0, 10.0, 7.0};
    const StepResult result = instance.step(input);
    ASSERT_TRUE(result.source_value);
    EXPECT_NEAR(*result.source_value, wave_at(0.0025), 1e-12);
    EXPECT_EQ(result.right_sides[kVariableN1], 0.0);
    EXPECT_EQ(result.right_sides[kVariableN2], 0.0);
    EXPECT_EQ(result.right_sides[kSourceRow], -*result.source_value);
    EXPECT_EQ(result.outputs[OUTPUT_EMF], *result.source_value);
    EXPECT_EQ(result.outputs[OUTPUT_IS], *result.source_value);
    EXPECT_EQ(result.outputs[OUTPUT_V], 2.0);
    EXPECT_EQ(result.outputs[OUTPUT_I], -0.25);
    EXPECT_EQ(result.outputs[OUTPUT_DV], 30.0);
    EXPECT_EQ(result.outputs[OUTPUT_DI], 7.0);
    instance.accept();
    instance.close();
    EXPECT_FALSE(instance.is_open());
    EXPECT_TRUE(messages_.empty());
}

const KindCase kKinds[] = {
    {"voltage", kKindVoltage, ideal_entries(SourceKind::kVoltage)},
    {"current", kKindCurrent, ideal_entries(SourceKind::kCurrent)},
};
INSTANTIATE_TEST_SUITE_P(Kinds, EachSourceKind, testing::ValuesIn(kKinds), CaseName());

// The saved record has the contract's layout; restored into another instance (of another
// table) it makes that instance step with the saved table and accepted value.
TEST_F(ModelInstanceTest, SavesTheRecordAndRestoresItIntoAnotherInstance)
{
    std::vector<std::uint8_t> record;
    double accepted = 0.0;
    {
        ModelInstance instance(library_, wave_options());
        StepInput input;
        input.time = 0.0025;
        accepted = *instance.step(input).source_value;
        instance.accept();
        record = instance.save();
    }
    ASSERT_EQ(record.size(), RecordBytes(2));
    EXPECT_EQ(record[kRecordCountOffset], 2);
    EXPECT_EQ(little_endian_double(record, kRecordAcceptedOffset), accepted);
    EXPECT_EQ(little_endian_double(record, kRecordValueOffset), accepted);
    const std::size_t second_row = kRecordRowsOffset + kRecordRowBytes;
    EXPECT_EQ(little_endian_double(record, second_row + kRecordFrequencyOffset), 50.0);
    EXPECT_EQ(little_endian_double(record, second_row + kRecordAmplitudeOffset), 10.0);
    EXPECT_EQ(little_endian_double(record, second_row + kRecordPhaseOffset), 0.5);

    dir_.write("dc.mdx", "TYP:=A\nDIM:=3\nLEN:=1\nEND:=\n0;7;0;\n");
    InstanceOptions options = wave_options();
    options.ch = "dc.mdx";
    ModelInstance restored(library_, options);
    restored.restore(record);
    EXPECT_EQ(restored.save(), record);
    StepInput input;
    input.time = 0.005;
    EXPECT_NEAR(*restored.step(input).source_value, wave_at(0.005), 1e-12);
}

// A refusal names the callback by its exported name; the library's message arrived before
// the error, and the instance whose initialisation failed is closed.
TEST_F(ModelInstanceTest, ARefusedInitialisationNamesTheCallbackAfterTheMessage)
{
    InstanceOptions options = wave_options();
    options.ch.reset();
    const std::string error = run_failure_of([&] { ModelInstance instance(library_, options); });
    EXPECT_EQ(error, "the initialisation callback Initialize_Harmonode returned 0");
    EXPECT_EQ(messages_, std::vector<std::string>{kInvalidCall});
}

// A broken record passes out of the restore callback as the archive's error, named; bytes
// the library left over fail the restore; either way the instance still closes.
TEST_F(ModelInstanceTest, ARestoreThatFailsIsAnErrorNamingTheCallback)
{
    const std::vector<std::uint8_t> cut = {2, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> longer(RecordBytes(0), 0);
    longer.push_back(1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> record;
        std::string error;
    };
    const Case cases[] = {
        {"cut", cut,
         "the restore callback Serialize_Harmonode passed out an error: archive ends before the "
         "record is complete"},
        {"longer", longer, "state.bin: 1 bytes follow the archive record the library read"},
    };
    for (const Case& c : cases) {
        ModelInstance instance(library_, wave_options());
        EXPECT_EQ(run_failure_of([&] { instance.restore(c.record, "state.bin"); }), c.error)
            << c.name;
        instance.close();
        EXPECT_FALSE(instance.is_open()) << c.name;
    }
}

// Closing twice is one close; a step after it is refused by the library, by name.
TEST_F(ModelInstanceTest, ClosesOnceAndNamesTheRefusedStepAfterIt)
{
    ModelInstance instance(library_, wave_options());
    instance.close();
    instance.close();
    EXPECT_EQ(run_failure_of([&] { instance.step(StepInput{}); }),
              "the time-step callback Simulate_Harmonode returned 0");
}

// An instance of another model gets no callbacks: the first one it needs is missing.
TEST_F(ModelInstanceTest, AnInstanceTheLibraryLeavesAloneLacksItsCallbacks)
{
    InstanceOptions options = wave_options();
    options.def_name = "harmonode";
    EXPECT_EQ(run_failure_of([&] { ModelInstance instance(library_, options); }),
              "the library installed no declaration callback on the instance");
}

// A message handler that throws stops the program's call after the library returned.
TEST_F(ModelInstanceTest, AnErrorOfTheMessageHandlerReachesTheCallerAfterTheCall)
{
    InstanceOptions options = wave_options();
    options.ch = "gone.mdx";
    options.on_message = [](const std::string& message) { throw std::runtime_error(message); };
    try {
        ModelInstance instance(library_, options);
        ADD_FAILURE() << "the instance opened";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).find("Fourier: The file "), 0u) << error.what();
    }
}

// A trace plugged in sees every host operation the library calls, callbacks by name.
TEST_F(ModelInstanceTest, WritesEveryHostOperationToAPluggedInTrace)
{
    Trace trace;
    InstanceOptions options = wave_options();
    options.trace = &trace;
    {
        ModelInstance instance(library_, options);
        instance.step(StepInput{});
    }
    const Lines& lines = trace.lines();
    ASSERT_GE(lines.size(), kAllCallbacksInstalled.size() + kDeclarations.size());
    EXPECT_TRUE(
        std::equal(kAllCallbacksInstalled.begin(), kAllCallbacksInstalled.end(), lines.begin()));
    EXPECT_TRUE(std::equal(kDeclarations.begin(), kDeclarations.end(),
                           lines.begin() + kAllCallbacksInstalled.size()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "getISIM_BASE"), lines.end());
    EXPECT_EQ(lines.back(), "GetUserData ptr") << "the close";
}

// The tracing layer only writes lines: what the library is answered, what a step writes,
// the matrix and the saved record are those of the instance without it, for either kind
// and for states of every sign.
TEST_F(ModelInstanceTest, APluggedInTraceChangesNoAnswerAndNoResult)
{
    StepInput later;
    later.time = 3.7e-3;
    later.values = {4.0, -1.0, 0.25};
    later.derivatives = {-2.0, 0.5, 1e3};
    for (const char* kind : {kKindVoltage, kKindCurrent}) {
        Trace trace;
        InstanceOptions traced_options = wave_options(kind);
        traced_options.trace = &trace;
        ModelInstance plain(library_, wave_options(kind));
        ModelInstance traced(library_, traced_options);
        EXPECT_EQ(traced.checked_matrix().size(), plain.checked_matrix().size()) << kind;
        for (const StepInput& input : {StepInput{}, later}) {
            const StepResult expected = plain.step(input);
            const StepResult seen = traced.step(input);
            EXPECT_EQ(seen.right_sides, expected.right_sides) << kind;
            EXPECT_EQ(seen.outputs, expected.outputs) << kind;
            EXPECT_EQ(seen.source_value, expected.source_value) << kind;
            plain.accept();
            traced.accept();
        }
        EXPECT_EQ(traced.save(), plain.save()) << kind;
        EXPECT_NE(std::find(trace.lines().begin(), trace.lines().end(), "GetSVVal 2"),
                  trace.lines().end())
            << kind;
    }
}

}  // namespace
