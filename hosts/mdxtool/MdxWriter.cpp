#include "hosts/mdxtool/MdxWriter.h"
#include "hosts/common/NumberText.h"

#include "hosts/common/HostError.h"
#include "hosts/common/OutputFile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

namespace {
namespace fs = std::filesystem;

void append_little_endian(std::string& out, std::uint64_t bits, int bytes)
{
    // Shifting the value rather than copying its memory gives the same bytes on any host: 1.0,
    // bits 0x3FF0000000000000, becomes six zero bytes, then F0 and 3F.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void append_double(std::string& out, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    append_little_endian(out, bits, 8);
}

// Appends value as single precision; true when the value changed on the way.
bool append_float(std::string& out, double value)
{
    const float narrow = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &narrow, sizeof bits);
    append_little_endian(out, bits, 4);
    const double back = static_cast<double>(narrow);
    return !(back == value || (std::isnan(back) && std::isnan(value)));
}

// For type 8 and 200 rows this gives the lines TYP:=8, DIM:=3, LEN:=200 and END:=. In a single
// binary file the data start right after the last line feed, so nothing may be added behind it.
std::string header(char type, std::size_t rows, bool with_separator)
{
    std::string text = "TYP:=";
    text += type;
    text += "\nDIM:=3\nLEN:=" + std::to_string(rows) + "\n";
    if (with_separator) text += "SEP:=;\n";
    text += "END:=\n";
    return text;
}

// A separator follows the third field too, and it must be the one that the SEP:= line of header
// names.
std::string text_rows(const std::vector<SeriesRow>& rows)
{
    std::string text;
    for (const SeriesRow& row : rows) {
        text += data_file_text(row.frequency) + ";" + data_file_text(row.amplitude) + ";" +
                data_file_text(row.phase) + ";\n";
    }
    return text;
}

std::string binary_rows(const std::vector<SeriesRow>& rows, bool single,
                        std::uint64_t* values_rounded)
{
    std::string data;
    data.reserve(rows.size() * 3 * (single ? 4 : 8));
    for (const SeriesRow& row : rows) {
        for (const double value : {row.frequency, row.amplitude, row.phase}) {
            if (!single) {
                append_double(data, value);
            } else if (append_float(data, value)) {
                ++*values_rounded;
            }
        }
    }
    return data;
}

// Writes every (name, bytes) pair beside its name, then puts them in place in order; the
// files put in place are removed again when a later one fails.
std::vector<std::string> write_files_whole(
    const std::vector<std::pair<std::string, std::string>>& files)
{
    std::vector<std::string> written;
    try {
        std::vector<std::unique_ptr<OutputFile>> outputs;
        // All files are written before the first commit, so a write that fails here leaves no file
        // of the set in place.
        for (const auto& [name, bytes] : files) {
            outputs.push_back(std::make_unique<OutputFile>(name));
            outputs.back()->write(bytes);
        }
        for (const auto& output : outputs) {
            output->commit();
            // Noted only after its commit succeeded, so the removal below touches no file that
            // this call did not put in place.
            written.push_back(output->name());
        }
    } catch (const HostError& error) {
        for (const std::string& name : written) std::remove(name.c_str());
        throw run_failure(error.what());
    }
    return written;
}

struct PairNames {
    std::string header;
    std::string data;
};

// The pair's two names. An extension given in capitals (Set.MDK) keeps its case for both,
// as the library derives the data file's name from the header's in the header's case.
PairNames pair_names(const std::string& path)
{
    // "table.mdx" is not a pair name and gets both endings added: table.mdx.mdk and table.mdx.mda.
    // "Set.MDA" gives Set.MDK and Set.MDA, while a mixed "Set.Mdk" falls back to small letters.
    const std::string extension = fs::path(path).extension().string();
    std::string lower = extension;
    // The cast matters: tolower is undefined for a negative char, which a non-ASCII name can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != ".mdk" && lower != ".mda") return {path + ".mdk", path + ".mda"};
    const std::string stem = path.substr(0, path.size() - 4);
    const bool capitals = extension == ".MDK" || extension == ".MDA";
    return {stem + (capitals ? ".MDK" : ".mdk"), stem + (capitals ? ".MDA" : ".mda")};
}
}  // namespace

// The match is exact, so "Text" gives none. A new format belongs here, in mdx_format_names and in
// files_of_table.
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
// library's series, and single precision holds no double beyond 3.4e38.
void refuse_values_not_held(const std::string& path, const std::vector<SeriesRow>& rows,
                            MdxFormat format)
{
    static constexpr const char* kColumns[] = {"frequency", "amplitude", "phase"};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SeriesRow& row = rows[index];
        const double values[] = {row.frequency, row.amplitude, row.phase};
        for (std::size_t column = 0; column < 3; ++column) {
            const double value = values[column];
            const bool finite = std::isfinite(value);
            const bool held = format != MdxFormat::binary4 ||
                              std::fabs(value) <= std::numeric_limits<float>::max();
            if (finite && held) continue;
            const std::string what =
                finite ? " is " + brief_text(value) + ", beyond single precision (binary4)"
                       : " is " + data_file_text(value) + ", not a finite number";
            throw run_failure(path + ": row " + std::to_string(index + 1) + ": the " +
                              kColumns[column] + what + "; nothing is written");
        }
    }
}

}  // namespace

MdxWriteResult write_mdx(const std::string& path, const std::vector<SeriesRow>& rows,
                         MdxFormat format)
{
    if (rows.empty()) throw run_failure(path + ": no rows to write (a table needs one at least)");
    refuse_values_not_held(path, rows, format);
    MdxWriteResult result;
    switch (format) {
        case MdxFormat::text:
            result.files =
                write_files_whole({{path, header('A', rows.size(), true) + text_rows(rows)}});
            break;
        case MdxFormat::binary8:
            result.files = write_files_whole(
                {{path, header('8', rows.size(), false) + binary_rows(rows, false, nullptr)}});
            break;
        case MdxFormat::binary4: {
            std::string data = binary_rows(rows, true, &result.values_rounded);
            result.files = write_files_whole({{path, header('4', rows.size(), false) + data}});
            break;
        }
        case MdxFormat::pair: {
            const PairNames names = pair_names(path);
            // The data first: a header never names data that are not there yet.
            result.files = write_files_whole({{names.data, binary_rows(rows, false, nullptr)},
                                              {names.header, header('8', rows.size(), false)}});
            break;
        }
    }
    return result;
}

void print_files_written(const MdxWriteResult& written)
{
    std::printf(" written to %s", written.files.front().c_str());
    for (std::size_t i = 1; i < written.files.size(); ++i)
        std::printf(" and %s", written.files[i].c_str());
    std::printf("\n");
    if (written.values_rounded > 0) {
        std::printf("binary4: %llu values lost precision in single precision\n",
                    static_cast<unsigned long long>(written.values_rounded));
    }
}
