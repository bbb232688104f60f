// Where the generated MDX files are: the directory given to the bench program with --data.
#ifndef HARMONODE_BENCH_DATADIRECTORY_H
#define HARMONODE_BENCH_DATADIRECTORY_H

#include <string>

void set_data_directory(std::string directory);
const std::string& data_directory();
// The full name of a file in the data directory.
std::string data_path(const std::string& file_name);

#endif
