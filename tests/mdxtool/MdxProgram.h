// Where the tests find the built harmonode-mdx, and reading back the MDX text files it writes.
#ifndef HARMONODE_TESTS_MDXTOOL_MDXPROGRAM_H
#define HARMONODE_TESTS_MDXTOOL_MDXPROGRAM_H

#include "hosts/mdxfiles/MdxWriter.h"

#include <string>
#include <vector>

std::string mdx_program();

// False when this build's harmonode-mdx has no fit (FFTW3 or libsndfile missing); the tests
// of fit then skip with kFitLeftOut.
bool fit_built();
extern const char kFitLeftOut[];

// The rows of a text MDX file as harmonode-mdx writes it (after END:=, "f;A;phi;" lines).
std::vector<mdxfiles::SeriesRow> text_mdx_rows(const std::string& text);

#endif
