// The model library loaded through the embedding layer: what it declares, and the errors
// of a library that cannot be used.
#include "host/HarmonodeModel.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/program_kit/HostError.h"
#include "tests/plugin/ExpectedTraces.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using embedding::library_beside_program;
using embedding::ModelLibrary;
using program_kit::HostError;
using program_kit::kExitUsage;
using recording::Trace;

namespace {

TEST(ModelLibrary, DeclaresTheModelAndTracesTheDeclaration)
{
    Trace trace;
    const ModelLibrary library(library_beside_program(), &trace);
    EXPECT_EQ(library.model_name(), std::string(kDefinitionName));
    EXPECT_EQ(library.declaration().model_type, 1);
    EXPECT_EQ(library.declaration().sim_pref, 10u);
    EXPECT_EQ(trace.lines(), kModelDeclaration);
    EXPECT_NE(library.entry_points().register_instance, nullptr);
}

TEST(ModelLibrary, AFileThatIsNoLibraryIsAUsageError)
{
    TempDir dir;
    for (const std::string& path : {(dir.path() / "none.so").string(),
                                    dir.write("wave.mdx", "TYP:=A\nDIM:=3\nLEN:=0\nEND:=\n")}) {
        try {
            const ModelLibrary library(path);
            ADD_FAILURE() << path << " was loaded";
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitUsage) << path;
            EXPECT_EQ(error.status(), kExitUsage);
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("the library can not be loaded: ", 0), 0u) << text;
            EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        }
    }
}

}  // namespace
