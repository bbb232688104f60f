// The programs these tests run, as this build has them: a program that is left out of the
// build (harmonode-spice without ngspice's library, fit without FFTW3 and libsndfile) is
// an empty name, and its cases skip. And the name of a case's kind in a table of names.
#ifndef HARMONODE_TESTS_PROGRAMS_BUILTPROGRAMS_H
#define HARMONODE_TESTS_PROGRAMS_BUILTPROGRAMS_H

#include <string>
#include <utility>

inline std::string spice_program()
{
#ifdef HX_SPICE_PROGRAM
    return HX_SPICE_PROGRAM;
#else
    return "";
#endif
}

// harmonode-mdx when its fit is built, else nothing.
inline std::string fit_program()
{
#ifdef HX_FIT_BUILT
    return HARMONODE_MDX_PROGRAM;
#else
    return "";
#endif
}

// The name that names gives kind; "" when it gives none.
template <typename Kind, std::size_t Count>
const char* name_of(Kind kind, const std::pair<Kind, const char*> (&names)[Count])
{
    for (const auto& [known, name] : names) {
        if (known == kind) return name;
    }
    return "";
}

#endif
