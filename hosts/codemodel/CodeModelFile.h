// The file harmonode.cm itself was loaded from: the library is looked for from its folder.
#ifndef HARMONODE_HOSTS_CODEMODEL_CODEMODELFILE_H
#define HARMONODE_HOSTS_CODEMODEL_CODEMODELFILE_H

#include <filesystem>

namespace codemodel {

// The code model's own file (the module that holds its code), or an empty path when unknown.
std::filesystem::path code_model_file();

}  // namespace codemodel

#endif
