// The default library lookup on folder trees laid out as a build tree, an installed prefix,
// both at once and neither, seen from a program in bin/ and from a plug-in in lib/ngspice/.
#include "hosts/embedding/LibraryLocation.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using embedding::library_candidates;
using embedding::locate_library;

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
const char kBeside[] = "bin/harmonode.dll";
#else
const char kBeside[] = "bin/libharmonode.so";
const char kInstalled[] = "lib/harmonode/libharmonode.so";
#endif

struct LocationCase {
    const char* name;
    const char* directory;           // where the program is, relative to the tree's root
    std::vector<const char*> files;  // the libraries present, relative to the root
    const char* expected;
};

TEST(LibraryLocation, TakesTheFirstPlaceThatHoldsTheLibrary)
{
    const LocationCase cases[] = {
        {"build tree", "bin", {kBeside}, kBeside},
        {"nothing there: the build tree's place is named", "bin", {}, kBeside},
#ifndef _WIN32
        {"installed program", "bin", {kInstalled}, kInstalled},
        {"both: beside the program wins", "bin", {kInstalled, kBeside}, kBeside},
        {"another prefix's library is not taken",
         "bin",
         {"usr/lib/harmonode/libharmonode.so"},
         kBeside},
        {"installed code model", "lib/ngspice", {kInstalled}, kInstalled},
        {"code model with a library beside it",
         "lib/ngspice",
         {kInstalled, "lib/ngspice/libharmonode.so"},
         "lib/ngspice/libharmonode.so"},
#endif
    };
    for (const LocationCase& c : cases) {
        TempDir tree;
        fs::create_directories(tree.path() / c.directory);
        for (const char* file : c.files) tree.write(file, "");
        EXPECT_EQ(locate_library(tree.path() / c.directory),
                  (tree.path() / c.expected).make_preferred())
            << c.name;
    }
}

TEST(LibraryLocation, PlacesAreNamedWithoutDotDot)
{
    const std::vector<fs::path> candidates = library_candidates(fs::path("/opt/x/bin"));
    ASSERT_FALSE(candidates.empty());
    for (const fs::path& candidate : candidates) {
        EXPECT_EQ(candidate, candidate.lexically_normal()) << candidate;
    }
}

}  // namespace
