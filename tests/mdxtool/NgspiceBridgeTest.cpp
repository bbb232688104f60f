// A diode bridge with a smoothing capacitor, simulated by ngspice (non-uniform time points,
// written by wrdata), made into an MDX file by fit after its start-up, and run back through
// harmonode-sim on a resistor: the source repeats ngspice's waveform within 1e-3 of its
// peak, and the file's first nine harmonics (and DC) are those ngspice's own fourier
// command reports for the same vector over the same last period.
//
// fourier interpolates onto 4096 points of the last period with cubic polynomials, and
// prints 6 significant digits: the comparison allows for both.
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/CsvCompare.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

using mdxfiles::SeriesRow;

namespace {

const char kBridge[] = R"(diode bridge with smoothing capacitor
V1 a b SIN(0 325 50)
RS a a1 1
D1 a1 out DR
D2 b out DR
D3 0 a1 DR
D4 0 b DR
CJ1 a1 out 10n
CJ2 b out 10n
CJ3 0 a1 10n
CJ4 0 b 10n
C1 out 0 470u
RL out 0 100
RB b 0 10meg
.model DR D(IS=1e-12 N=1.5 RS=0.01)
.tran 20u 200m 0 20u
.control
run
set fourgridsize=4096
set polydegree=3
fourier 100 v(out)
wrdata bridge.txt v(out)
quit
.endc
.end
)";

struct FourierLine {
    double frequency, magnitude, phase_degrees;
};

// The rows of ngspice's "Harmonic Frequency Magnitude Phase ..." table.
std::vector<FourierLine> fourier_table(const std::string& output)
{
    std::vector<FourierLine> lines;
    const std::size_t header = output.find("Harmonic Frequency");
    if (header == std::string::npos) return lines;
    std::istringstream text(output.substr(header));
    std::string line;
    std::getline(text, line);  // the header
    std::getline(text, line);  // the dashes
    while (std::getline(text, line)) {
        std::istringstream fields(line);
        double number = 0, frequency = 0, magnitude = 0, phase = 0;
        if (!(fields >> number >> frequency >> magnitude >> phase)) break;
        lines.push_back({frequency, magnitude, phase});
    }
    return lines;
}

// ngspice's (t, v) pairs.
std::vector<std::pair<double, double>> wrdata_points(const std::string& text)
{
    std::vector<std::pair<double, double>> points;
    std::istringstream lines(text);
    double t = 0, v = 0;
    while (lines >> t >> v) points.emplace_back(t, v);
    return points;
}

double interpolated(const std::vector<std::pair<double, double>>& points, double t)
{
    const auto after = std::lower_bound(points.begin(), points.end(), std::make_pair(t, -HUGE_VAL));
    if (after == points.begin()) return after->second;
    if (after == points.end()) return points.back().second;
    const auto before = after - 1;
    const double share = (t - before->first) / (after->first - before->first);
    return before->second + share * (after->second - before->second);
}

TEST(NgspiceBridge, FitRepeatsTheWaveformAndItsHarmonics)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    if (run_program_of_test({"ngspice", "--version"}).status != 0) {
        HX_SKIP_OR_FAIL("ngspice not found: the diode bridge is not simulated");
    }
    const TempDir dir;
    const std::string circuit = dir.write("bridge.cir", kBridge);
    const ProgramResult spice =
        run_program_of_test({"ngspice", "-b", circuit}, dir.path().string());
    ASSERT_EQ(spice.status, 0) << spice.err;
    const std::vector<FourierLine> fourier = fourier_table(spice.out);
    ASSERT_EQ(fourier.size(), 10u) << spice.out;
    const std::string data = (dir.path() / "bridge.txt").string();
    const std::vector<std::pair<double, double>> points = wrdata_points(file_text(data));
    ASSERT_GT(points.size(), 5000u);

    // The last period, as fourier takes it, after 150 ms of start-up.
    const std::string mdx = (dir.path() / "bridge.mdx").string();
    const ProgramResult fit =
        run_program_of_test({mdx_program(), "fit", data, "-o", mdx, "--f0", "100", "--from", "0.15",
                             "--periods", "1", "--harmonics", "200"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_NE(fit.out.find("not uniform in time"), std::string::npos) << fit.out;
    const std::vector<SeriesRow> rows = text_mdx_rows(file_text(mdx));
    ASSERT_EQ(rows.size(), 201u);

    double peak = 0.0;
    for (const auto& [t, v] : points) {
        if (t >= 0.19) peak = std::max(peak, std::fabs(v));
    }
    for (std::size_t h = 0; h < 10; ++h) {
        const FourierLine& line = fourier[h];
        EXPECT_NEAR(rows[h].frequency, line.frequency, 1e-9) << "harmonic " << h;
        EXPECT_NEAR(rows[h].amplitude, line.magnitude, 5e-6 * line.magnitude + 1e-5 * peak)
            << "harmonic " << h;
        if (h > 0) {
            const double degrees = rows[h].phase * 180.0 / std::numbers::pi;
            EXPECT_NEAR(std::remainder(degrees - line.phase_degrees, 360.0), 0.0, 0.01)
                << "harmonic " << h;
        }
    }

    // harmonode-sim over the same period: the source on a resistor, V = EMF.
    const ProgramResult sim =
        run_program_of_test({sim_program(), "--lib", model_library(), "--ch", "bridge.mdx",
                             "--type", "V_Src", "--host-dir", dir.path().string(), "--r", "100",
                             "--tstart", "0.19", "--tstop", "0.2", "--dt", "1e-5"});
    ASSERT_EQ(sim.status, 0) << sim.err;
    const CsvData csv = parse_csv(sim.out);
    ASSERT_EQ(csv.rows.size(), 1001u);
    double worst = 0.0;
    for (const std::vector<double>& row : csv.rows) {
        worst = std::max(worst, std::fabs(row[3] - interpolated(points, row[0])));
    }
    EXPECT_LE(worst, 1e-3 * peak) << "peak " << peak;
}

}  // namespace
