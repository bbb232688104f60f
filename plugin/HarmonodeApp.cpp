#include "plugin/HarmonodeApp.h"

// Module start-up is the construction of this object and of the catalogue entry of
// CMDXData (mdx/MDXData.cpp). Both are noexcept and obtain nothing from the system, so the
// start-up has no way to fail: a load that completes has a complete start-up. Were a
// start-up step ever to throw, the runtime would end the host process (std::terminate)
// rather than hand it a half-started library.
const CHarmonodeApp theApp;
