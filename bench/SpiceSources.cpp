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
//     the largest |v(s) - e(t)| over the run, divided by the series' peak.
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

// Samples of e(t) on [0, kStopTime]: intervals of at most an eighth of the highest
// harmonic's period, halved until the straight line between their ends is within the
// tolerance at a quarter, half and three quarters of the interval.
std::vector<Sample> sampled_series(const std::vector<Row>& rows, double tolerance)
{
    const double longest = 1.0 / (8.0 * rows.back().frequency);
    const auto count = static_cast<long>(std::ceil(kStopTime / longest));
    std::vector<Sample> samples = {{0.0, series_value(rows, 0.0)}};
    for (long i = 1; i <= count; ++i) {
        std::vector<Sample> pending = {
            {kStopTime * static_cast<double>(i) / static_cast<double>(count), 0.0}};
        pending.back().value = series_value(rows, pending.back().time);
        while (!pending.empty()) {
            const Sample start = samples.back();
            const Sample end = pending.back();
            bool within = true;
            for (const double share : {0.25, 0.5, 0.75}) {
                const double time = start.time + share * (end.time - start.time);
                const double line = start.value + share * (end.value - start.value);
                if (std::abs(series_value(rows, time) - line) > tolerance) within = false;
            }
            if (within) {
                samples.push_back(end);
                pending.pop_back();
            } else {
                const double middle = 0.5 * (start.time + end.time);
                pending.push_back({middle, series_value(rows, middle)});
            }
        }
    }
    return samples;
}

// e(t) on [0, kStopTime] at the shortest interval of the adaptive samples, so that the
// straight line between samples is within the tolerance where the waveform bends most.
std::vector<Sample> uniform_samples(const std::vector<Row>& rows,
                                    const std::vector<Sample>& adaptive)
{
    double shortest = kStopTime;
    for (std::size_t i = 1; i < adaptive.size(); ++i) {
        shortest = std::min(shortest, adaptive[i].time - adaptive[i - 1].time);
    }
    const auto count = static_cast<long>(std::ceil(kStopTime / shortest));
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(count) + 1);
    for (long i = 0; i <= count; ++i) {
        const double time = kStopTime * static_cast<double>(i) / static_cast<double>(count);
        samples.push_back({time, series_value(rows, time)});
    }
    return samples;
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

    const std::vector<Sample> samples = sampled_series(rows, kSampleTolerance * series_peak(rows));
    std::string pwl = "V1 s 0 PWL(";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        pwl +=
            (i % 4 == 0 ? "\n+ " : " ") + number(samples[i].time) + " " + number(samples[i].value);
    }
    write_file(folder + "/wave.txt", sample_lines(samples));
    pwl += ")\n";
    const std::vector<Sample> uniform = uniform_samples(rows, samples);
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

int print_error(const std::string& folder, const std::string& raw_path)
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
        largest = std::max(largest, std::abs(point[static_cast<std::size_t>(source_index)] -
                                             series_value(rows, point[0])));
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
    std::fprintf(stderr,
                 "usage: harmonode-bench-spice write DIR ROWS\n"
                 "       harmonode-bench-spice error DIR RAWFILE\n");
    return 2;
}
