// Records as instruments, spreadsheets and relays write them, for the fit's findings table:
// each writes its files into a test's folder and returns the path fit is given.
#ifndef HARMONODE_TESTS_MDXTOOL_RECORDFILES_H
#define HARMONODE_TESTS_MDXTOOL_RECORDFILES_H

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

// COMTRADE records of 10 periods of IA = 100 sin(2 pi 50 t) at 1600 Hz (a = 0.01, stored
// numbers within the range -32767 to 32767), written by the rules of IEEE C37.111
// (ComtradeWriter.h); each returns its .cfg (or .cff).
// A 1999 ASCII record whose sample 17 holds 99999, that revision's missing value.
std::string comtrade_1999_missing_value(const TempDir& dir);
// The same 99999 in a 2013 record, where it is a number outside the channel's range.
std::string comtrade_2013_outside_range(const TempDir& dir);
// The 2013 single file: CFG, INF, HDR and DAT sections, the data ASCII or BINARY.
std::string comtrade_2013_single_file(const TempDir& dir, bool binary);
// A 1991 record in 8 sections of one rate each, its time stamps 3.3 s on at each new section.
std::string comtrade_1991_sections(const TempDir& dir);
// A 1999 record whose .cfg names a line frequency of 60 Hz.
std::string comtrade_other_line_frequency(const TempDir& dir);

#endif
