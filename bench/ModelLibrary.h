// The model library as a host sees it: the shared library built beside the benchmark
// program, loaded at run time, and one instance started on it the way a host starts one.
#ifndef HARMONODE_BENCH_MODELLIBRARY_H
#define HARMONODE_BENCH_MODELLIBRARY_H

#include "bench/BareHost.h"
#include "hosts/common/DynamicLibrary.h"

#include <string>

class ModelLibrary {
public:
    // Loads the library beside the program; false with error() set when it cannot.
    bool open();
    // Registers the model, installs the callbacks on the instance, declares and
    // initialises it. False with error() set (the library's message included) otherwise.
    bool start(BareInstance& instance);
    const std::string& error() const { return error_; }

private:
    DynamicLibrary library_;
    ModelEntryPoints entry_points_;
    std::string error_;
};

#endif
