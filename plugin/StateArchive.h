// Save and restore: an instance's table written to or read from the host's archive.
#ifndef HARMONODE_PLUGIN_STATEARCHIVE_H
#define HARMONODE_PLUGIN_STATEARCHIVE_H

#include "host/VantorixUser.h"
#include "platform/Archive.h"

#include <cstdint>

// Storing: writes the table's archive record. Loading: replaces the record's table by one
// read from the archive and refreshes the file name from "CH". Returns 0 and touches
// nothing when there is no record of 280 bytes (or, storing, no table). The archive's
// errors and the out-of-memory error pass to the caller; a table read in part stays
// attached, so the close callback releases it.
std::int32_t SerializeInstance(CArchive& archive, CModUser* pInstance);

#endif
