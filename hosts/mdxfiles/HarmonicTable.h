// Harmonic tables as power engineers write them, turned into the rows of an MDX file.
//
// Each row of the table: the harmonic's order (or its frequency in Hz), its magnitude and
// its phase, in the first three columns (CSV, semicolons or blanks; a header line is
// optional, NumberTable.h). What the first column holds is never guessed from its numbers:
// its header says so (frequencies: "f", "freq...", "...hz"; orders: "h", "n", "k", "#",
// "order...", "harm..."), or the table's reader is told (--orders, --frequencies); a table
// that says neither, or whose header says the other, is refused. Order or frequency 0 is
// the DC row.
//
// Magnitudes are peak values, or RMS (--rms: times sqrt 2, DC as it is), or percent of the
// fundamental's magnitude (--percent). The fundamental is the row at f0 (--f0), or in a
// table of frequencies without --f0 the lowest frequency above 0. Its magnitude is
// --fundamental-amplitude MAG; or, with --percent, its own row when that does not say 100
// (the "V1 = 230 V, h3 = 5 %" style). --fundamental-amplitude without --percent scales the
// whole table so that the fundamental has MAG (a table per unit of the fundamental).
//
// Phases are in degrees (or radians) against sine, or against cosine (--cosine:
// phi_sine = phi_cos + pi/2); they are written in radians within (-pi, pi].
#ifndef HARMONODE_HOSTS_MDXFILES_HARMONICTABLE_H
#define HARMONODE_HOSTS_MDXFILES_HARMONICTABLE_H

#include "hosts/mdxfiles/MdxWriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mdxfiles {

// What the first column holds, as the command line says it.
enum class FirstColumn {
    named_by_header,  // its header must say it
    orders,           // --orders: harmonic orders, times f0
    frequencies,      // --frequencies: frequencies in Hz
};

struct TableRequest {
    FirstColumn first_column = FirstColumn::named_by_header;
    std::optional<double> f0;
    std::optional<double> fundamental;
    bool rms = false;
    bool percent = false;
    bool radians = false;
    bool cosine = false;
    bool decimal_comma = false;  // --decimal-comma (NumberTable.h)
};

struct TableResult {
    std::vector<SeriesRow> rows;  // DC first, then by frequency
    bool orders = false;          // the first column held orders
    double f0 = 0.0;
    double fundamental = 0.0;  // peak amplitude of the fundamental's row
};

// Throws RecordError "file:line: what is wrong" for a table it can not take, naming the
// settings of the request it is about (RecordSetting).
TableResult read_harmonic_table(std::string_view text, const std::string& file_name,
                                const TableRequest& request);

}  // namespace mdxfiles

#endif
