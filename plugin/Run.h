// Time step, acceptance and close: an initialised (or restored) instance in a run.
#ifndef HARMONODE_PLUGIN_RUN_H
#define HARMONODE_PLUGIN_RUN_H

#include "host/VantorixUser.h"

#include <cstdint>

// Evaluates the series at the host's time, writes the right sides 0, 0, -e(t) of the
// source's rows and the six outputs. Allocates nothing. 0 without a record or a table,
// and then nothing is written.
std::int32_t SimulateInstance(CModUser* pInstance);

// Keeps the latest value as the accepted one. 0 without a record or a table.
std::int32_t ValidateInstance(CModUser* pInstance);

// Destroys the record's table, if it holds one. 0 without a record, otherwise 1.
std::int32_t CloseInstance(CModUser* pInstance);

#endif
