// ngspice lower-cases the netlist, quoted model parameters included, while Linux file
// names keep their case: "Mains.MDX" in a netlist reaches the code model as "mains.mdx".
// The code model gives a file name back the case it has on disk before it hands it on.
#ifndef HARMONODE_HOSTS_CODEMODEL_FILENAMECASE_H
#define HARMONODE_HOSTS_CODEMODEL_FILENAMECASE_H

#include <string>

namespace codemodel {

// The name as it stands when it names an existing file (relative names from folder, or
// from the current folder when folder is empty). Otherwise each of its parts that does
// not exist as written is replaced by the one entry of its folder whose name matches it
// without regard to case; a part with no such entry, or with several, ends the search and
// the name is returned as it was, for the caller to report.
std::string with_case_on_disk(const std::string& name, const std::string& folder);

}  // namespace codemodel

#endif
