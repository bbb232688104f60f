// Instance initialisation: the record in the host's memory, the parameters, the table
// from the MDX file and the constant matrix entries of the source.
#ifndef HARMONODE_PLUGIN_INITIALISATION_H
#define HARMONODE_PLUGIN_INITIALISATION_H

#include "host/VantorixUser.h"

#include <cstdint>

// Returns 1 when the instance is ready for its time steps, 0 when it is not: the host gave
// no memory (silently), "CH" or "TYPE" cannot be used (one message), or the MDX file did
// not load (the loader's message). An earlier record of the instance is not looked at.
std::int32_t InitializeInstance(CModUser* pInstance);

#endif
