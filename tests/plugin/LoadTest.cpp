// The built library, loaded at run time: its entry points by name, and an exception thrown
// inside it caught by type in this program.
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "tests/plugin/LoadedLibrary.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(LoadedLibrary, FindsEveryEntryPointByName)
{
    LoadedLibrary loaded;
    for (const char* name :
         {"RegisterUserModel", "RegisterUMODELFct", "Prepare_Harmonode", "Initialize_Harmonode",
          "Simulate_Harmonode", "Validate_Harmonode", "Close_Harmonode", "Serialize_Harmonode"}) {
        EXPECT_NE(loaded.library.symbol(name), nullptr) << name << ": " << loaded.library.error();
    }
    EXPECT_EQ(loaded.library.symbol("InitializeInstance"), nullptr)
        << "the model's own code is not exported";
}

TEST(LoadedLibrary, DeclaresTheModelAndInstallsItsCallbacks)
{
    LoadedLibrary loaded;
    ASSERT_TRUE(loaded.ready());
    Trace trace;
    RecordingDecl decl(trace);
    EXPECT_EQ(loaded.register_user_model(0, &decl), 1);
    RecordingInstance instance(trace);
    loaded.name_callbacks_of(instance);
    EXPECT_EQ(loaded.register_umodel_fct(&instance), 1);
    EXPECT_EQ(trace.lines(), (Lines{
                                 "SetDefName \"Harmonode\"",
                                 "SetModelType 1",
                                 "SetSimPref 10",
                                 "GetDefName",
                                 "SetUMODPrepFct Prepare_Harmonode",
                                 "GetAnalysisType",
                                 "SetUMODInitFct Initialize_Harmonode",
                                 "SetUMODSimFct Simulate_Harmonode",
                                 "SetUMODCloseFct Close_Harmonode",
                                 "SetUMODValidFct Validate_Harmonode",
                                 "SetUMODSerializerFct Serialize_Harmonode",
                                 "AddAvailableAnalysisType 0 null",
                             }));
}

TEST(LoadedLibrary, ABrokenArchiveReachesTheHostAsTheArchiveException)
{
    LoadedLibrary loaded;
    ASSERT_TRUE(loaded.ready());
    Trace trace;
    RecordingInstance instance(trace);
    loaded.register_umodel_fct(&instance);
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

}  // namespace
