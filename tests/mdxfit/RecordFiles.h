// Records as instruments, spreadsheets and relays write them, for the fit's findings table:
// each writes its files into a test's folder and returns the path fit is given.
#ifndef HARMONODE_TESTS_MDXFIT_RECORDFILES_H
#define HARMONODE_TESTS_MDXFIT_RECORDFILES_H

#include "tests/support/TempDir.h"

#include <string>

// 10 periods of 50 Hz at 10 kHz, tab-separated under "Time (s)<TAB>U1 (V)<TAB>I1 (A)".
std::string tab_export(const TempDir& dir);
// The same voltage as a spreadsheet in a decimal-comma locale writes CSV: every field
// quoted, "0,0001","45,9", the header "Zeit","U ""L1"" (V)".
std::string quoted_decimal_comma_export(const TempDir& dir);
// Semicolons, decimal commas and points grouping thousands: "0;45.936,4".
std::string thousands_export(const TempDir& dir);
// A time column that holds 0 on every line.
std::string repeated_time_export(const TempDir& dir);
// A balanced three-phase set under "t,UA,UB,UC": 325 V at 50 Hz, 10 V at the 3rd and 20 V
// at the 5th harmonic, UB a third of a period after UA, UC a third before.
std::string three_phase_export(const TempDir& dir);

#endif
