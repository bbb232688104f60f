// The texts the model sends to the host, each written once. The names it is known by are
// the model's contract (host/HarmonodeModel.h).
#ifndef HARMONODE_PLUGIN_MODELTEXTS_H
#define HARMONODE_PLUGIN_MODELTEXTS_H

#include "host/HarmonodeModel.h"

// Sent when "CH" or "TYPE" cannot be used.
inline constexpr char kMessageInvalidCall[] =
    "Fourier: Invalid UDC call. Required: MDX-file-path[, V_Src|I_Src].";

#endif
