// The built library, loaded at run time as every host loads it (hosts/embedding): its entry
// points by name, its raw callbacks driven through the recording host, and an exception
// thrown inside it caught by type in this program.
#include "host/HarmonodeModel.h"
#include "hosts/embedding/DynamicLibrary.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/recording/RecordingHost.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "tests/plugin/ExpectedTraces.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using embedding::DynamicLibrary;
using embedding::library_beside_program;
using embedding::ModelLibrary;
using recording::InstalledCallbacks;
using recording::RecordingInstance;
using recording::Trace;

namespace {

// The library built beside this program, with its model declared.
struct LoadedLibrary {
    explicit LoadedLibrary(Trace* trace = nullptr) : model(library_beside_program(), trace) {}

    // Has the library install its callbacks on `instance`, which prints them by their
    // exported names.
    std::int32_t register_instance(RecordingInstance& instance) const
    {
        instance.name_callback = [this](const void* address) {
            return model.exported_name_of(address);
        };
        return model.entry_points().register_instance(&instance);
    }

    ModelLibrary model;
};

TEST(LoadedLibrary, FindsEveryEntryPointByName)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.open(library_beside_program())) << library.error();
    for (const char* name :
         {"RegisterUserModel", "RegisterUMODELFct", "Prepare_Harmonode", "Initialize_Harmonode",
          "Simulate_Harmonode", "Validate_Harmonode", "Close_Harmonode", "Serialize_Harmonode"}) {
        EXPECT_NE(library.symbol(name), nullptr) << name << ": " << library.error();
    }
    EXPECT_EQ(library.symbol("InitializeInstance"), nullptr)
        << "the model's own code is not exported";
}

TEST(LoadedLibrary, DeclaresTheModelAndInstallsItsCallbacks)
{
    Trace trace;
    const LoadedLibrary loaded(&trace);
    RecordingInstance instance(trace);
    EXPECT_EQ(loaded.register_instance(instance), 1);
    EXPECT_EQ(trace.lines(), joined(kModelDeclaration, kAllCallbacksInstalled));
}

TEST(LoadedLibrary, ABrokenArchiveReachesTheHostAsTheArchiveException)
{
    const LoadedLibrary loaded;
    Trace trace;
    RecordingInstance instance(trace);
    loaded.register_instance(instance);
    ASSERT_NE(instance.installed.initialize, nullptr);
    ASSERT_NE(instance.installed.serialize, nullptr);
    // An initialisation refused for want of "CH" still leaves the instance its record.
    EXPECT_EQ(instance.installed.initialize(&instance), 0);
    ASSERT_NE(instance.user_data, nullptr);

    // The count of a one-row record and then nothing.
    CMemoryArchiveStream stream(std::vector<std::uint8_t>{1, 0, 0, 0});
    CArchive archive(stream, CArchive::load);
    bool caught = false;
    try {
        instance.installed.serialize(archive, &instance);
    } catch (const CArchiveException& error) {
        caught = true;
        EXPECT_EQ(error.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_TRUE(caught) << "no CArchiveException arrived";
    // The table read in part is the record's, and the close releases it.
    EXPECT_EQ(instance.installed.close(&instance), 1);
}

// One instance's whole road through the loaded library, as a host drives it: registration,
// declarations, initialisation from an MDX file, a time step and its acceptance, storing,
// two closes and a step after them; then a restore into a second instance, which steps.
TEST(LoadedLibrary, DrivesAnInstanceFromRegistrationToClose)
{
    const LoadedLibrary loaded;
    TempDir dir;
    const std::string path = dir.write("dc.mdx", "TYP:=A\nDIM:=3\nLEN:=1\nEND:=\n0;2;0;\n");

    Trace trace;
    RecordingInstance instance(trace);
    instance.parameters[kParameterFile] = path;
    instance.parameters[kParameterKind] = kKindVoltage;
    instance.state[kVariableN1] = 1.5;
    instance.derivative[kVariableBranch] = 4.0;
    loaded.register_instance(instance);
    trace.clear();
    const InstalledCallbacks callbacks = instance.installed;
    ASSERT_NE(callbacks.serialize, nullptr);

    EXPECT_EQ(callbacks.prepare(&instance), 1);
    EXPECT_EQ(trace.lines(), kDeclarations);
    trace.clear();

    EXPECT_EQ(callbacks.initialize(&instance), 1);
    instance.time = 0.25;
    EXPECT_EQ(callbacks.simulate(&instance), 1);
    EXPECT_EQ(callbacks.validate(&instance), 1);
    CMemoryArchiveStream stream;
    {
        CArchive archive(stream, CArchive::store);
        EXPECT_EQ(callbacks.serialize(archive, &instance), 1);
    }
    EXPECT_EQ(callbacks.close(&instance), 1);
    EXPECT_EQ(callbacks.close(&instance), 1);
    EXPECT_EQ(callbacks.simulate(&instance), 0);
    // Acceptance, storing, two closes and the step after them fetch the record, nothing more.
    const Lines record_fetches(5, "GetUserData ptr");
    const Lines step = time_step({"2", "-2", "1.5", "0", "0", "4"});
    EXPECT_EQ(
        trace.lines(),
        joined(joined(joined(kInitialisationParameters, kVoltageEntries), step), record_fetches));
    EXPECT_TRUE(instance.messages.empty());
    // One row of frequency 0, amplitude 2, phase 0, accepted and latest value 2.
    EXPECT_EQ(stream.Bytes().size(), RecordBytes(1));

    // A second instance restored from the archive steps without reading the file.
    Trace restored_trace;
    RecordingInstance restored(restored_trace);
    restored.parameters[kParameterFile] = "elsewhere.mdx";
    restored.parameters[kParameterKind] = kKindCurrent;
    loaded.register_instance(restored);
    ASSERT_EQ(restored.installed.initialize(&restored), 0) << "elsewhere.mdx does not exist";
    CMemoryArchiveStream replay(stream.Bytes());
    CArchive archive(replay, CArchive::load);
    EXPECT_EQ(restored.installed.serialize(archive, &restored), 1);
    EXPECT_EQ(restored.installed.simulate(&restored), 1);
    EXPECT_EQ(restored.right_sides.at(kSourceRow), -2.0);
    EXPECT_EQ(restored.installed.close(&restored), 1);
}

}  // namespace
