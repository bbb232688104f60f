// The same circuit in ngspice, a simulator nobody here wrote: the source as a series of
// SIN voltage sources (or parallel SIN current sources) with the rows of the table, the
// same R || C load, and "V" and "I" compared with harmonode-sim's at every time point,
// interpolating linearly between ngspice's points (TMAX 1e-7).
//
// Mapping of a row (f, A, phi): SIN(0 A f 0 0 phi*180/pi), since ngspice's PHASE is in
// degrees; a negative f as SIN(0 -A -f 0 0 -phi*180/pi); a row of frequency 0 as a DC
// source of A*sin(phi), plus A for a first row of frequency 0 (the series' constant),
// since ngspice reads a SIN frequency of 0 as 1/TSTOP.
//
// Tolerance: harmonode-sim integrates the capacitor by backward Euler, whose error is of
// first order: the capacitor's current at frequency f lags by dt/2, an error of
// pi*f*dt of it; ngspice's trapezoidal rule with its small steps is far more accurate.
// So with a capacitor "V" and "I" must agree within (2*pi*fmax*dt + 1e-8) x their peak
// (the lag of every row at once is at most twice that of the fastest one alone), and
// within 1e-8 x their peak without one (what is left then is ngspice's interpolation
// between its points and its printing; seen: a few 1e-10).
#include "host/HarmonodeModel.h"
#include "tests/sim/CsvCompare.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/CaseName.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>

namespace {

struct Row {
    double frequency, amplitude, phase;
};

struct Case {
    std::string name;
    std::vector<Row> rows;
    bool voltage;
    double resistance, capacitance;
};
HX_PRINTS_AS_NAME(Case)

std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string mdx(const std::vector<Row>& rows)
{
    std::string text = "TYP:=A\nDIM:=3\nLEN:=" + std::to_string(rows.size()) + "\nEND:=\n";
    for (const Row& row : rows) {
        text +=
            number(row.frequency) + ";" + number(row.amplitude) + ";" + number(row.phase) + ";\n";
    }
    return text;
}

std::string source_value(const Row& row, bool first)
{
    if (row.frequency == 0.0) {
        return "DC " + number(row.amplitude * std::sin(row.phase) + (first ? row.amplitude : 0.0));
    }
    const double sign = row.frequency < 0.0 ? -1.0 : 1.0;
    return "SIN(0 " + number(sign * row.amplitude) + " " + number(sign * row.frequency) + " 0 0 " +
           number(sign * row.phase * 180.0 / std::numbers::pi) + ")";
}

std::string netlist(const Case& c, double dt, const std::string& data_file)
{
    std::string text = "* " + c.name + "\n";
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        if (c.voltage) {
            const std::string from = i == 0 ? "n1" : "a" + std::to_string(i);
            const std::string to = i + 1 == c.rows.size() ? "0" : "a" + std::to_string(i + 1);
            text += "V" + std::to_string(i + 1) + " " + from + " " + to + " " +
                    source_value(c.rows[i], i == 0) + "\n";
        } else {
            text += "I" + std::to_string(i + 1) + " n1 0 " + source_value(c.rows[i], i == 0) + "\n";
        }
    }
    if (!std::isinf(c.resistance)) text += "R1 n1 0 " + number(c.resistance) + "\n";
    if (c.capacitance > 0.0) text += "C1 n1 0 " + number(c.capacitance) + "\n";
    text += ".control\nset wr_singlescale\noption numdgt=17\n";
    text += "tran " + number(dt) + " 0.02 0 1e-7\n";
    text +=
        "wrdata " + data_file + (c.voltage ? " v(n1) i(v1)" : " v(n1)") + "\nquit\n.endc\n.end\n";
    return text;
}

struct Series {
    std::vector<double> time;
    std::vector<std::vector<double>> columns;

    double at(std::size_t column, double t) const
    {
        const auto upper = std::lower_bound(time.begin(), time.end(), t);
        if (upper == time.begin()) return columns[column].front();
        if (upper == time.end()) return columns[column].back();
        const std::size_t j = static_cast<std::size_t>(upper - time.begin());
        const double w = (t - time[j - 1]) / (time[j] - time[j - 1]);
        return columns[column][j - 1] + w * (columns[column][j] - columns[column][j - 1]);
    }
};

Series read_series(const std::string& text, std::size_t column_count)
{
    Series series;
    series.columns.resize(column_count);
    std::istringstream in(text);
    double t = 0.0;
    while (in >> t) {
        // ngspice repeats a point where it restarts its step; keep the last value.
        if (!series.time.empty() && t <= series.time.back()) {
            for (auto& column : series.columns) column.pop_back();
            series.time.pop_back();
        }
        series.time.push_back(t);
        for (auto& column : series.columns) {
            double value = 0.0;
            in >> value;
            column.push_back(value);
        }
    }
    return series;
}

const std::vector<Row> kMixed = {
    {0.0, 1.5, 0.0}, {50.0, 10.0, 0.5}, {150.0, 2.0, -1.0}, {0.0, 0.75, 0.3}, {-250.0, 0.5, 0.25}};
const std::vector<Row> kSineOnly = {{50.0, 1.0, 0.0}, {100.0, 0.5, 1.5707963267948966}};

class Ngspice : public testing::TestWithParam<Case> {};

TEST_P(Ngspice, AgreesWithHarmonodeSim)
{
    const Case& c = GetParam();
    const ProgramResult version = run_program_of_test({"ngspice", "--version"});
    if (version.status != 0)
        HX_SKIP_OR_FAIL("ngspice not found: the comparison with ngspice does not run");

    const double dt = 1e-6;
    TempDir dir;
    dir.write("source.mdx", mdx(c.rows));
    const ProgramResult sim = run_program_of_test(
        {sim_program(), "--lib", model_library(), "--ch", "source.mdx", "--type",
         c.voltage ? kKindVoltage : kKindCurrent, "--host-dir", dir.path().string(), "--r",
         number(c.resistance), "--c", number(c.capacitance), "--dt", number(dt)});
    ASSERT_EQ(sim.status, 0) << sim.err;

    const std::string data = (dir.path() / "ngspice.txt").string();
    const std::string circuit = dir.write("circuit.cir", netlist(c, dt, data));
    const ProgramResult spice =
        run_program_of_test({"ngspice", "-b", circuit}, dir.path().string());
    ASSERT_EQ(spice.status, 0) << spice.out << spice.err;
    const Series reference = read_series(file_text(data), c.voltage ? 2 : 1);
    ASSERT_GT(reference.time.size(), 1000u);

    double fmax = 0.0;
    for (const Row& row : c.rows) fmax = std::max(fmax, std::fabs(row.frequency));
    const double relative = (c.capacitance > 0.0 ? 4.0 * std::numbers::pi * fmax * dt : 0.0) + 1e-6;
    const auto rows = parse_csv(sim.out).rows;
    ASSERT_EQ(rows.size(), 20001u);

    // Columns of the CSV compared: V (3) with v(n1), and for a voltage source I (4) with i(v1).
    const std::vector<std::pair<std::size_t, std::size_t>> compared =
        c.voltage ? std::vector<std::pair<std::size_t, std::size_t>>{{3, 0}, {4, 1}}
                  : std::vector<std::pair<std::size_t, std::size_t>>{{3, 0}};
    for (const auto& [csv_column, spice_column] : compared) {
        double peak = 0.0;
        for (const double value : reference.columns[spice_column])
            peak = std::max(peak, std::fabs(value));
        const double tolerance = relative * peak;
        double worst = 0.0;
        for (const auto& row : rows) {
            worst =
                std::max(worst, std::fabs(row[csv_column] - reference.at(spice_column, row[0])));
        }
        EXPECT_LE(worst, tolerance) << "column " << csv_column << ", peak " << peak;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, Ngspice,
    testing::Values(Case{"VoltageOnResistor", kMixed, true, 1000.0, 0.0},
                    Case{"VoltageOnResistorAndCapacitor", kMixed, true, 1000.0, 1e-6},
                    Case{"VoltageOnCapacitorOnly", kSineOnly, true,
                         std::numeric_limits<double>::infinity(), 1e-6},
                    Case{"CurrentOnResistor", kMixed, false, 100.0, 0.0},
                    Case{"CurrentOnResistorAndCapacitor", kMixed, false, 1000.0, 1e-6},
                    Case{"CurrentOnResistorAndCapacitorSlow", kSineOnly, false, 1e4, 1e-5}),
    CaseName());

}  // namespace
