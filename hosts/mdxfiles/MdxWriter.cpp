#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/program_kit/OutputFile.h"
#include "hosts/program_kit/OutputSet.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

using program_kit::brief_text;
using program_kit::data_file_text;
using program_kit::HostError;
using program_kit::OutputFile;
using program_kit::OutputSet;
using program_kit::refuse_nameless_set;
using program_kit::same_ignoring_case;

namespace mdxfiles {

namespace {
namespace fs = std::filesystem;

void append_little_endian(std::string& out, std::uint64_t bits, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void append_double(std::string& out, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    append_little_endian(out, bits, 8);
}

constexpr const char* kColumns[] = {"frequency", "amplitude", "phase"};

// The nearest 4-byte float of a double is an infinity from half an ulp above the largest
// float on (2^128 - 2^103, which rounds to even, to 2^128).
constexpr double kSingleOverflow = 0x1.ffffffp+127;

// Appends value as single precision, counting in result what the rounding did to it.
void append_float(std::string& out, double value, std::size_t row, std::size_t column,
                  MdxWriteResult& result)
{
    const float narrow = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &narrow, sizeof bits);
    append_little_endian(out, bits, 4);
    const double back = static_cast<double>(narrow);
    if (back == value || (std::isnan(back) && std::isnan(value))) return;
    if (back != 0.0) {
        ++result.values_rounded;
        return;
    }
    if (result.values_zeroed++ == 0) {
        result.first_zeroed = "row " + std::to_string(row + 1) + ": the " + kColumns[column] + " " +
                              brief_text(value);
    }
}

std::string header(char type, std::size_t rows, bool with_separator)
{
    std::string text = "TYP:=";
    text += type;
    text += "\nDIM:=3\nLEN:=" + std::to_string(rows) + "\n";
    if (with_separator) text += "SEP:=;\n";
    text += "END:=\n";
    return text;
}

std::string text_rows(const std::vector<SeriesRow>& rows)
{
    std::string text;
    for (const SeriesRow& row : rows) {
        text += data_file_text(row.frequency) + ";" + data_file_text(row.amplitude) + ";" +
                data_file_text(row.phase) + ";\n";
    }
    return text;
}

// The rows as 8-byte values, or with single as 4-byte values counted into result.
std::string binary_rows(const std::vector<SeriesRow>& rows, bool single, MdxWriteResult& result)
{
    std::string data;
    data.reserve(rows.size() * 3 * (single ? 4 : 8));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SeriesRow& row = rows[index];
        const double values[] = {row.frequency, row.amplitude, row.phase};
        for (std::size_t column = 0; column < 3; ++column) {
            if (single) {
                append_float(data, values[column], index, column, result);
            } else {
                append_double(data, values[column]);
            }
        }
    }
    if (single) {
        result.single_precision = true;
        result.values_written = rows.size() * 3;
    }
    return data;
}

// Runs writing, which writes through OutputFile or OutputSet; a file that can not be written
// (a HostError of theirs) is an MdxWriteError with the same text.
template <typename Writing>
void writing_whole(Writing&& writing)
{
    try {
        writing();
    } catch (const HostError& error) {
        throw MdxWriteError(error.what());
    }
}

struct PairNames {
    std::string header;
    std::string data;
};

// The pair's two names. An extension given in capitals (Set.MDK) keeps its case for both,
// as the library derives the data file's name from the header's in the header's case.
PairNames pair_names(const std::string& path)
{
    const std::string extension = fs::path(path).extension().string();
    if (!same_ignoring_case(extension, ".mdk") && !same_ignoring_case(extension, ".mda"))
        return {path + ".mdk", path + ".mda"};
    const std::string stem = path.substr(0, path.size() - 4);
    const bool capitals = extension == ".MDK" || extension == ".MDA";
    return {stem + (capitals ? ".MDK" : ".mdk"), stem + (capitals ? ".MDA" : ".mda")};
}
}  // namespace

std::optional<MdxFormat> parse_mdx_format(std::string_view name)
{
    if (name == "text") return MdxFormat::text;
    if (name == "binary8") return MdxFormat::binary8;
    if (name == "binary4") return MdxFormat::binary4;
    if (name == "pair") return MdxFormat::pair;
    return std::nullopt;
}

const char* mdx_format_names()
{
    return "text|binary8|binary4|pair";
}

namespace {

// Refuses a value the file could not hold as a number: an infinity or a NaN would reach the
// library's series, and a 4-byte float holds nothing beyond 3.40282e+38 but an infinity.
void refuse_values_not_held(const std::string& path, const std::vector<SeriesRow>& rows,
                            MdxFormat format)
{
    if (rows.empty()) throw MdxWriteError(path + ": no rows to write (a table needs one at least)");
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SeriesRow& row = rows[index];
        const double values[] = {row.frequency, row.amplitude, row.phase};
        for (std::size_t column = 0; column < 3; ++column) {
            const double value = values[column];
            const bool finite = std::isfinite(value);
            const bool held = format != MdxFormat::binary4 || std::fabs(value) < kSingleOverflow;
            if (finite && held) continue;
            const std::string what =
                finite ? " " + brief_text(value) +
                             " is beyond the range of a 4-byte float (binary4; largest " +
                             brief_text(std::numeric_limits<float>::max()) + ")"
                       : " is " + data_file_text(value) + ", not a finite number";
            throw MdxWriteError(path + ": row " + std::to_string(index + 1) + ": the " +
                                kColumns[column] + what + "; nothing is written");
        }
    }
}

// The files of one table, each as (name, bytes), in the order they are put in place.
std::vector<std::pair<std::string, std::string>> files_of_table(const std::string& path,
                                                                const std::vector<SeriesRow>& rows,
                                                                MdxFormat format,
                                                                MdxWriteResult& result)
{
    switch (format) {
        case MdxFormat::text:
            return {{path, header('A', rows.size(), true) + text_rows(rows)}};
        case MdxFormat::binary8:
            return {{path, header('8', rows.size(), false) + binary_rows(rows, false, result)}};
        case MdxFormat::binary4:
            return {{path, header('4', rows.size(), false) + binary_rows(rows, true, result)}};
        case MdxFormat::pair: {
            writing_whole(
                [&] { refuse_nameless_set(path, "the two files of a pair (.mdk and .mda)"); });
            const PairNames names = pair_names(path);
            // The data first: a header never names data that are not there yet.
            return {{names.data, binary_rows(rows, false, result)},
                    {names.header, header('8', rows.size(), false)}};
        }
    }
    return {};
}

}  // namespace

std::vector<MdxWriteResult> add_mdx_set(OutputSet& set, const std::vector<MdxTable>& tables,
                                        MdxFormat format)
{
    for (const MdxTable& table : tables) refuse_values_not_held(table.path, *table.rows, format);
    std::vector<MdxWriteResult> results(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        for (const auto& file :
             files_of_table(tables[i].path, *tables[i].rows, format, results[i])) {
            writing_whole([&] { set.add(file.first).write(file.second); });
            results[i].files.push_back(file.first);
        }
    }
    return results;
}

std::vector<MdxWriteResult> write_mdx_set(const std::vector<MdxTable>& tables, MdxFormat format)
{
    OutputSet set;
    std::vector<MdxWriteResult> results = add_mdx_set(set, tables, format);
    writing_whole([&] { set.commit(); });
    return results;
}

MdxWriteResult write_mdx(const std::string& path, const std::vector<SeriesRow>& rows,
                         MdxFormat format)
{
    return write_mdx_set({{path, &rows}}, format).front();
}

std::string file_name_of_set(const std::string& out, const std::string& suffix)
{
    const std::string extension = fs::path(out).filename().extension().string();
    return out.substr(0, out.size() - extension.size()) + suffix + extension;
}

}  // namespace mdxfiles
