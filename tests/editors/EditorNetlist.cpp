#include "tests/editors/EditorNetlist.h"

#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

const double kTolerance = 1e-6;  // of the vector's peak

std::vector<FourierRow> text_mdx_rows(const std::filesystem::path& file)
{
    std::istringstream lines(file_text(file.string()));
    std::string separator = ";";
    std::vector<FourierRow> rows;
    bool in_data = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!in_data) {
            if (line.rfind("SEP:=", 0) == 0) separator = line.substr(5);
            in_data = line.rfind("END:=", 0) == 0;
            continue;
        }
        std::vector<double> fields;
        std::size_t start = 0;
        // Only a field followed by a separator is taken: "1;2;3;" gives three fields, while
        // "1;2;3" gives two and the row is dropped below.
        for (std::size_t end = line.find(separator); end != std::string::npos;
             start = end + separator.size(), end = line.find(separator, start)) {
            fields.push_back(std::stod(line.substr(start, end - start)));
        }
        if (fields.size() >= 3) rows.push_back({fields[0], fields[1], fields[2]});
    }
    return rows;
}

std::string without_harmonode_sources(const std::string& netlist)
{
    const std::regex model_line(R"re(^\.model\s+(\S+)\s+harmonode\(.*\)\s*$)re", std::regex::icase);
    // The port with its nodes in parentheses or, as the xschem symbols write it, without.
    const std::regex device_line(R"re(^a\S*\s+%(vd|id)(\(.*\)|\s+\S+\s+\S+)\s+(\S+)\s*$)re",
                                 std::regex::icase);
    std::set<std::string> models;
    std::istringstream lines(netlist);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, model_line)) models.insert(match[1]);
    }
    std::string result;
    lines = std::istringstream(netlist);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        const bool harmonode =
            std::regex_match(line, match, model_line) ||
            (std::regex_match(line, match, device_line) && models.count(match[3]) > 0);
        if (!harmonode) result += line + "\n";
    }
    return result;
}

void expect_same_waves(const VectorTable& harmonode, const VectorTable& sine,
                       const std::vector<std::string>& vectors)
{
    // A run that stopped early would have too few rows to prove anything.
    ASSERT_GT(harmonode.rows.size(), 100u);
    ASSERT_GT(sine.rows.size(), 100u);
    EXPECT_DOUBLE_EQ(harmonode.rows.back()[0], sine.rows.back()[0]);
    for (const std::string& vector : vectors) {
        const int ours = harmonode.column(vector);
        const int theirs = sine.column(vector);
        ASSERT_GE(ours, 0) << vector;
        ASSERT_GE(theirs, 0) << vector;
        const double largest = peak(sine, theirs);
        // A flat reference would make the tolerance zero.
        ASSERT_GT(largest, 0.0) << vector;
        const Deviation worst = deviation(harmonode, ours, sine, theirs);
        // For a peak of 200 the largest deviation allowed is 0.0002.
        EXPECT_LE(worst.largest, kTolerance * largest)
            << vector << " differs most at t = " << worst.at << " (peak " << largest << ")";
    }
}
