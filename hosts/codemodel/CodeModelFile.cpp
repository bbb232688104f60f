#include "hosts/codemodel/CodeModelFile.h"

#include <dlfcn.h>

std::filesystem::path code_model_file()
{
    Dl_info info{};
    const auto self = reinterpret_cast<const void*>(&code_model_file);
    if (dladdr(self, &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}
