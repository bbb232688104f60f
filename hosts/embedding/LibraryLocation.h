// Where a program finds the model library when it is not told: the places a build tree and
// an installed prefix put it, relative to the folder that holds the running program.
#ifndef HARMONODE_HOSTS_EMBEDDING_LIBRARYLOCATION_H
#define HARMONODE_HOSTS_EMBEDDING_LIBRARYLOCATION_H

#include <filesystem>
#include <vector>

namespace embedding {

// The places, in the order they are tried, for a program (or a simulator's plug-in such as
// the ngspice code model) in the folder DIR:
//   DIR/libharmonode.so                     a build tree, or a folder copied whole
//   DIR/../lib/harmonode/libharmonode.so    a program installed in PREFIX/bin
//   DIR/../harmonode/libharmonode.so        a plug-in installed in PREFIX/lib/SIMULATOR
// On Windows only DIR\harmonode.dll, where the system looks for a DLL first.
std::vector<std::filesystem::path> library_candidates(const std::filesystem::path& directory);

// The first candidate that exists. When none does, the first one, so that the failed load
// names the place a build tree uses.
std::filesystem::path locate_library(const std::filesystem::path& directory);

}  // namespace embedding

#endif
