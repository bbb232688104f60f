// The loader anyone would write first: std::getline per line, strtod per field. It reads a
// text MDX file of the kind the benchmarks generate (header keys at the start of their
// lines, ';' after each field) into the same table arrays as LoadMDXFile, and is the yard
// stick the real loader is measured against.
#ifndef HARMONODE_BENCH_NAIVELOADER_H
#define HARMONODE_BENCH_NAIVELOADER_H

#include "mdx/MDXData.h"

#include <string>

// Sizes table (freshly constructed) from "LEN:=" and fills it from the lines after
// "END:=". False when the file cannot be read or a line has fewer than three fields.
bool load_text_naive(const std::string& path, CMDXData& table);

#endif
