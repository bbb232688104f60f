/*
 * Only the exact value 1 counts; unset or any other text does not.
 */
#include "tests/support/RequireTool.h"

#include <cstdlib>
#include <cstring>

bool everything_required()
{
    const char* value = std::getenv("HARMONODE_REQUIRE_ALL");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
