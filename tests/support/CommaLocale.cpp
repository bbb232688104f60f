/*
 * Switches the process to the first comma locale that is installed.
 */
#include "tests/support/CommaLocale.h"

#include <clocale>

CommaLocale::CommaLocale()
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied at once, since the next setlocale call may overwrite the returned string.
    saved_ = current ? current : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            active_ = true;
            break;
        }
    }
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_ALL, saved_.c_str());
}
