// harmonode-bench-spice: the netlists of bench/spice/run's comparison of ngspice sources,
// and the error of a run's source voltage against the exact series.
//
//   harmonode-bench-spice write DIR ROWS
//     writes into DIR the table series.mdx of ROWS rows (mains of 325 V at 50 Hz, harmonics
//     2 to ROWS at 30/k^1.5 V, phase 0.1 k) and, for each load (resistor: R 1k; bridge: a
//     diode bridge with a smoothing capacitor), the same waveform between node s and ground
//     given five ways: LOAD-codemodel.cir (a harmonode A-device), LOAD-sines.cir (ROWS SIN
//     sources in series), LOAD-bsource.cir (one B-source), LOAD-pwl.cir (a PWL source) and
//     LOAD-filesource.cir (XSPICE filesource reading wave.txt); PWL and filesource sampled
//     so that linear interpolation stays within 1e-6 of the peak, each interval as long as
//     the waveform there allows. LOAD-filesource-uniform.cir reads wave-uniform.txt, the
//     same waveform at one fixed step, the shortest of those intervals: what an export at a
//     fixed sample rate needs for the same accuracy. It prints both files' sample counts.
//   harmonode-bench-spice error DIR RAWFILE
//     reads ngspice's binary raw file (time and v(s)) and prints the accepted points and
//     the largest |v(s) - e(t)| over the run, divided by the series' peak, e(t) summed in
//     long double.
//   harmonode-bench-spice exact DIR <TIMES
//     prints that reference e(t) at each time read from standard input (for
//     bench/spice/exact_check.py to hold it against mpmath).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kStopTime = 100e-3;       // the netlists' .tran 20u 100m 0 50u
constexpr double kSampleTolerance = 1e-6;  // of the peak, for PWL and filesource
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Row {
    double frequency;
    double amplitude;
    double phase;
};

std::vector<Row> series_rows(int count)
{
    std::vector<Row> rows = {{50.0, 325.0, 0.0}};
    for (int k = 2; k <= count; ++k) rows.push_back({50.0 * k, 30.0 / std::pow(k, 1.5), 0.1 * k});
    return rows;
}

double series_value(const std::vector<Row>& rows, double time)
{
    double sum = 0.0;
    for (const Row& row : rows) {
        sum += row.amplitude * std::sin(kTwoPi * row.frequency * time + row.phase);
    }
    return sum;
}

// e(t) in long double (64-bit significands, 11 more bits than double): the reference that
// a source's own rounding is measured against. Its own error, about 1e-19 of each term's
// argument and amplitude, lies four orders below the doubles' it measures (bench/spice/
// exact_check.py compares it with mpmath at 50 digits).
long double series_exact(const std::vector<Row>& rows, double time)
{
    constexpr long double kTwoPiLong = 2.0L * std::numbers::pi_v<long double>;
    long double sum = 0.0L;
    for (const Row& row : rows) {
        sum += static_cast<long double>(row.amplitude) *
               std::sin(kTwoPiLong * row.frequency * static_cast<long double>(time) + row.phase);
    }
    return sum;
}

// The largest |e(t)| on a grid of 64 points per period of the highest harmonic.
double series_peak(const std::vector<Row>& rows)
{
    const double step = 1.0 / (64.0 * rows.back().frequency);
    double peak = 0.0;
    for (double time = 0.0; time <= 1.0 / rows.front().frequency; time += step) {
        peak = std::max(peak, std::abs(series_value(rows, time)));
    }
    return peak;
}

struct Sample {
    double time;
    double value;
};

// sum of weight(row) sin(2 pi f t + phase) at start + i * step, i < count: each term's
// phasor turned by its step and set afresh from its exact angle every 1,024 points, within
// about 1e-13 of each term's weight (far inside the tolerances it is used for).
template <typename Weight>
std::vector<double> series_on_grid(const std::vector<Row>& rows, double start, double step,
                                   std::size_t count, Weight weight)
{
    std::vector<double> sums(count, 0.0);
    for (const Row& row : rows) {
        const double w = kTwoPi * row.frequency;
        const double size = weight(row);
        const double turn_cos = std::cos(w * step), turn_sin = std::sin(w * step);
        double c = 0.0, s = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            if (i % 1024 == 0) {
                const double angle = w * (start + static_cast<double>(i) * step) + row.phase;
                c = std::cos(angle);
                s = std::sin(angle);
            }
            sums[i] += size * s;
            const double next_c = c * turn_cos - s * turn_sin;
            s = s * turn_cos + c * turn_sin;
            c = next_c;
        }
    }
    return sums;
}

double amplitude(const Row& row)
{
    return row.amplitude;
}
// e''(t)'s weights: |e''| is the bend that limits how far apart samples joined by straight
// lines may lie (the error over an interval h is at most h^2/8 max|e''| there).
double bend_weight(const Row& row)
{
    const double w = kTwoPi * row.frequency;
    return row.amplitude * w * w;
}

double series_bend(const std::vector<Row>& rows, double time)
{
    double sum = 0.0;
    for (const Row& row : rows) {
        sum += bend_weight(row) * std::sin(kTwoPi * row.frequency * time + row.phase);
    }
    return std::abs(sum);
}

// The check of an interval: the straight line within the tolerance of e(t) at 7 points
// inside it (where the bend is even over an interval, the error is largest at its middle).
constexpr int kCheckPoints = 8;

bool line_within(const std::vector<Row>& rows, const Sample& start, const Sample& end,
                 double tolerance)
{
    for (int j = 1; j < kCheckPoints; ++j) {
        const double share = static_cast<double>(j) / kCheckPoints;
        const double time = start.time + share * (end.time - start.time);
        const double line = start.value + share * (end.value - start.value);
        if (std::abs(series_value(rows, time) - line) > tolerance) return false;
    }
    return true;
}

// The largest |e''| at 9 points of [from, from + length].
double largest_bend(const std::vector<Row>& rows, double from, double length)
{
    double largest = 0.0;
    for (int j = 0; j <= 8; ++j) {
        largest = std::max(largest, series_bend(rows, from + length * j / 8.0));
    }
    return largest;
}

// Samples of e(t) on [0, kStopTime], each interval as long as the bound allows there:
// h = sqrt(8 tolerance / max|e''|) over the interval itself (h shrunk until the bend over
// it allows it), then checked on a finer grid and shortened where the check fails: the
// shortest file whose straight lines meet the tolerance.
std::vector<Sample> sampled_series(const std::vector<Row>& rows, double tolerance)
{
    std::vector<Sample> samples = {{0.0, series_value(rows, 0.0)}};
    const double longest = 0.25 / rows.back().frequency;
    while (samples.back().time < kStopTime) {
        const Sample start = samples.back();
        double length = std::min(longest, kStopTime - start.time);
        for (;;) {
            const double allowed =
                std::sqrt(8.0 * tolerance / largest_bend(rows, start.time, length));
            if (allowed >= length) break;
            length = allowed;
        }
        for (;;) {
            const double time = std::min(kStopTime, start.time + length);
            const Sample end{time, series_value(rows, time)};
            if (line_within(rows, start, end, tolerance)) {
                samples.push_back(end);
                break;
            }
            length *= 0.97;
        }
    }
    return samples;
}

// e(t) on [0, kStopTime] at one fixed step, the longest that meets the tolerance:
// h = sqrt(8 tolerance / max|e''|) over the whole run (e'' on a grid of 64 points a period
// of the highest harmonic), then the straight lines checked at 7 points inside every
// interval, and the step shortened by 0.1 % while the check fails anywhere.
std::vector<Sample> uniform_samples(const std::vector<Row>& rows, double tolerance)
{
    const double grid = 1.0 / (64.0 * rows.back().frequency);
    const auto grid_count = static_cast<std::size_t>(kStopTime / grid) + 1;
    double bend = 0.0;
    for (const double value : series_on_grid(rows, 0.0, grid, grid_count, bend_weight)) {
        bend = std::max(bend, std::abs(value));
    }
    auto count = static_cast<std::size_t>(std::ceil(kStopTime / std::sqrt(8.0 * tolerance / bend)));
    for (;;) {
        const double step = kStopTime / static_cast<double>(count);
        std::vector<Sample> samples(count + 1);
        for (std::size_t i = 0; i <= count; ++i) {
            const double time = kStopTime * static_cast<double>(i) / static_cast<double>(count);
            samples[i] = {time, series_value(rows, time)};
        }
        const std::vector<double> fine =
            series_on_grid(rows, 0.0, step / kCheckPoints, count * kCheckPoints, amplitude);
        bool within = true;
        for (std::size_t k = 0; k < fine.size() && within; ++k) {
            const Sample& start = samples[k / kCheckPoints];
            const Sample& end = samples[k / kCheckPoints + 1];
            const double share = static_cast<double>(k % kCheckPoints) / kCheckPoints;
            within =
                std::abs(fine[k] - (start.value + share * (end.value - start.value))) <= tolerance;
        }
        if (within) return samples;
        count += std::max<std::size_t>(1, count / 1000);
    }
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush()) {
        std::fprintf(stderr, "harmonode-bench-spice: %s: cannot write\n", path.c_str());
        std::exit(1);
    }
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// filesource's lines: time and value, one sample a line.
std::string sample_lines(const std::vector<Sample>& samples)
{
    std::string lines;
    for (const Sample& sample : samples) {
        lines += number(sample.time) + " " + number(sample.value) + "\n";
    }
    return lines;
}

std::string load_lines(const std::string& load)
{
    std::string lines;
    if (load == "resistor") {
        lines = "R1 s 0 1k\n";
    } else {
        lines =
            "Rs s in 0.5\nRg n 0 1Meg\nD1 in p dm\nD2 0 p dm\nD3 n in dm\nD4 n 0 dm\n"
            "C1 p n 100u\nR1 p n 1k\n.model dm D(is=1e-12 n=1.2 rs=0.05 cjo=20p)\n";
    }
    return lines + ".options acct\n.save v(s)\n.tran 20u 100m 0 50u\n.end\n";
}

int write_netlists(const std::string& folder, int row_count)
{
    const std::vector<Row> rows = series_rows(row_count);

    std::string mdx = "TYP:=A\nDIM:=3\nLEN:=" + std::to_string(rows.size()) + "\nSEP:=;\nEND:=\n";
    for (const Row& row : rows) {
        mdx +=
            number(row.frequency) + ";" + number(row.amplitude) + ";" + number(row.phase) + ";\n";
    }
    write_file(folder + "/series.mdx", mdx);

    const double tolerance = kSampleTolerance * series_peak(rows);
    const std::vector<Sample> samples = sampled_series(rows, tolerance);
    std::string pwl = "V1 s 0 PWL(";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        pwl +=
            (i % 4 == 0 ? "\n+ " : " ") + number(samples[i].time) + " " + number(samples[i].value);
    }
    write_file(folder + "/wave.txt", sample_lines(samples));
    pwl += ")\n";
    const std::vector<Sample> uniform = uniform_samples(rows, tolerance);
    write_file(folder + "/wave-uniform.txt", sample_lines(uniform));

    std::string sines;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string from = k == 0 ? "s" : "k" + std::to_string(k);
        const std::string to = k + 1 == rows.size() ? "0" : "k" + std::to_string(k + 1);
        sines += "V" + std::to_string(k) + " " + from + " " + to + " SIN(0 " +
                 number(rows[k].amplitude) + " " + number(rows[k].frequency) + " 0 0 " +
                 number(rows[k].phase * 180.0 / std::numbers::pi) + ")\n";
    }
    std::string bsource = "B1 s 0 V = 0";
    for (const Row& row : rows) {
        bsource += "\n+ + " + number(row.amplitude) + "*sin(" + number(kTwoPi * row.frequency) +
                   "*time+" + number(row.phase) + ")";
    }
    bsource += "\n";

    const struct {
        const char* name;
        std::string lines;
    } sources[] = {
        {"codemodel",
         ".model series harmonode(ch=\"series.mdx\" type=\"V_Src\")\na1 %vd(s 0) series\n"},
        {"sines", sines},
        {"bsource", bsource},
        {"pwl", pwl},
        {"filesource",
         ".model wave filesource(file=\"wave.txt\" amploffset=[0] amplscale=[1])\n"
         "a1 %vd([s 0]) wave\n"},
        {"filesource-uniform",
         ".model wave filesource(file=\"wave-uniform.txt\" amploffset=[0] amplscale=[1])\n"
         "a1 %vd([s 0]) wave\n"},
    };
    for (const char* load : {"resistor", "bridge"}) {
        for (const auto& source : sources) {
            write_file(folder + "/" + load + "-" + source.name + ".cir",
                       std::string("* ") + load + ", " + std::to_string(rows.size()) + " rows as " +
                           source.name + "\n" + source.lines + load_lines(load));
        }
    }
    std::printf("%zu %zu\n", samples.size(), uniform.size());
    return 0;
}

std::vector<Row> read_series(const std::string& folder)
{
    std::ifstream mdx(folder + "/series.mdx");
    std::vector<Row> rows;
    for (std::string line; std::getline(mdx, line);) {
        Row row;
        if (std::sscanf(line.c_str(), "%lf;%lf;%lf;", &row.frequency, &row.amplitude, &row.phase) ==
            3) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The reference at each time read from standard input, one a line, to 21 digits.
int print_exact(const std::string& folder)
{
    const std::vector<Row> rows = read_series(folder);
    for (double time; std::scanf("%lf", &time) == 1;) {
        std::printf("%.17g %.21Le\n", time, series_exact(rows, time));
    }
    return 0;
}

int print_error(const std::string& folder, const std::string& raw_path)
{
    const std::vector<Row> rows = read_series(folder);
    std::ifstream raw(raw_path, std::ios::binary);
    long variables = 0;
    long points = 0;
    int source_index = -1;
    bool in_variables = false;
    for (std::string line; std::getline(raw, line);) {
        if (line.rfind("No. Variables:", 0) == 0) variables = std::atol(line.c_str() + 14);
        if (line.rfind("No. Points:", 0) == 0) points = std::atol(line.c_str() + 11);
        if (line.rfind("Binary:", 0) == 0) break;
        if (line.rfind("Variables:", 0) == 0) {
            in_variables = true;
        } else if (in_variables) {
            int index = 0;
            char name[64] = "";
            if (std::sscanf(line.c_str(), " %d %63s", &index, name) == 2 &&
                std::strcmp(name, "v(s)") == 0) {
                source_index = index;
            }
        }
    }
    if (rows.empty() || variables < 2 || source_index < 0) {
        std::fprintf(stderr, "harmonode-bench-spice: %s: no v(s) in a binary raw file\n",
                     raw_path.c_str());
        return 1;
    }
    double largest = 0.0;
    std::vector<double> point(static_cast<std::size_t>(variables));
    long read = 0;
    while (read < points && raw.read(reinterpret_cast<char*>(point.data()),
                                     static_cast<std::streamsize>(point.size() * sizeof(double)))) {
        const long double error =
            point[static_cast<std::size_t>(source_index)] - series_exact(rows, point[0]);
        largest = std::max(largest, static_cast<double>(std::abs(error)));
        ++read;
    }
    std::printf("%ld %.3g\n", read, largest / series_peak(rows));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        return write_netlists(argv[2], std::atoi(argv[3]));
    }
    if (argc == 4 && std::strcmp(argv[1], "error") == 0) return print_error(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "exact") == 0) return print_exact(argv[2]);
    std::fprintf(stderr,
                 "usage: harmonode-bench-spice write DIR ROWS\n"
                 "       harmonode-bench-spice error DIR RAWFILE\n"
                 "       harmonode-bench-spice exact DIR <TIMES\n");
    return 2;
}
