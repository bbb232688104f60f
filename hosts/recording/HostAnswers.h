// What every host keeps of an instance and answers the same way: the callbacks the library
// installed, and the directory getPATH hands over.
#ifndef HARMONODE_HOSTS_RECORDING_HOSTANSWERS_H
#define HARMONODE_HOSTS_RECORDING_HOSTANSWERS_H

#include "host/VantorixUser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

struct InstalledCallbacks {
    UMODFCT prepare = nullptr;
    UMODFCT initialize = nullptr;
    UMODFCT simulate = nullptr;
    UMODFCT close = nullptr;
    UMODFCT validate = nullptr;
    UMODSERFCT serialize = nullptr;
};

// getPATH's answer: the directory in the buffer, cut to fit with its terminating zero
// (a host writes at most nSize bytes), and 1; 0 when there is none or no room at all.
inline std::int32_t copy_host_path(const std::optional<std::string>& directory, char* szBuffer,
                                   std::int32_t nSize)
{
    if (!directory || szBuffer == nullptr || nSize <= 0) return 0;
    const std::size_t copied = std::min(directory->size(), static_cast<std::size_t>(nSize) - 1);
    std::memcpy(szBuffer, directory->data(), copied);
    szBuffer[copied] = '\0';
    return 1;
}

#endif
