#include "tests/mdxtool/RecordFiles.h"

#include "tests/waveform/ComtradeWriter.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

using waveform::ComtradeDataFormat;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kExportSamples = 2000;
constexpr double kExportRate = 10000.0;

// "0,0001" for 0.0001: a number printed with a decimal comma.
std::string with_decimal_comma(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string number = text;
    for (char& c : number) {
        if (c == '.') c = ',';
    }
    return number;
}

// "45.936,4": a decimal-comma number with points between the groups of three digits.
std::string with_thousands(double value)
{
    const std::string plain = with_decimal_comma(std::fabs(value), 1);
    const std::size_t comma = plain.find(',');
    std::string digits = plain.substr(0, comma);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ".");
    return (value < 0.0 ? "-" : "") + digits + plain.substr(comma);
}

}  // namespace

std::string tab_export(const TempDir& dir)
{
    std::string text = "Time (s)\tU1 (V)\tI1 (A)\n";
    char line[128];
    for (int n = 0; n < kExportSamples; ++n) {
        const double t = n / kExportRate;
        std::snprintf(line, sizeof line, "%.6f\t%.9g\t%.9g\n", t, 325.0 * std::sin(kTwoPi * 50 * t),
                      10.0 * std::sin(kTwoPi * 50 * t - 0.5));
        text += line;
    }
    return dir.write("wave.txt", text);
}

std::string quoted_decimal_comma_export(const TempDir& dir)
{
    std::string text = "\"Zeit\",\"U \"\"L1\"\" (V)\"\r\n";
    for (int n = 0; n < kExportSamples; ++n) {
        const double t = n / kExportRate;
        text += "\"" + with_decimal_comma(t, 4) + "\",\"" +
                with_decimal_comma(45.9 * std::sin(kTwoPi * 50 * t), 6) + "\"\r\n";
    }
    return dir.write("wave.csv", text);
}

std::string thousands_export(const TempDir& dir)
{
    std::string text = "Zeit;U\n";
    for (int n = 0; n < kExportSamples; ++n) {
        const double t = n / kExportRate;
        text += with_decimal_comma(t, 4) + ";" +
                with_thousands(45936.4 * std::cos(kTwoPi * 50 * t)) + "\n";
    }
    return dir.write("wave.csv", text);
}

std::string repeated_time_export(const TempDir& dir)
{
    std::string text = "time,v\n";
    char line[64];
    for (int n = 0; n < kExportSamples; ++n) {
        std::snprintf(line, sizeof line, "0,%.9g\n", std::sin(kTwoPi * n / 200.0));
        text += line;
    }
    return dir.write("wave.csv", text);
}

std::string three_phase_export(const TempDir& dir)
{
    std::string text = "t,UA,UB,UC\n";
    char line[200];
    for (int n = 0; n < kExportSamples; ++n) {
        const double t = n / kExportRate;
        const double w = kTwoPi * 50 * t;
        auto phase = [w](double shift) {
            return 325 * std::sin(w + shift) + 10 * std::sin(3 * (w + shift)) +
                   20 * std::sin(5 * (w + shift));
        };
        std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g,%.17g\n", t, phase(0.0),
                      phase(-kTwoPi / 3), phase(kTwoPi / 3));
        text += line;
    }
    return dir.write("phases.csv", text);
}

namespace {

constexpr std::size_t kRelaySamples = 320;
constexpr double kRelayRate = 1600.0;

ComtradePlan relay_plan(int revision, ComtradeDataFormat format)
{
    ComtradePlan plan;
    plan.revision = revision;
    plan.format = format;
    plan.channels = {{"IA", 0.01, 0.0, 1.0, 1.0, revision == 1991 ? '\0' : 'S'}};
    plan.rates = {{kRelayRate, kRelaySamples}};
    plan.min = -32767.0;
    plan.max = 32767.0;
    for (std::size_t n = 0; n < kRelaySamples; ++n) {
        const double t = static_cast<double>(n) / kRelayRate;
        plan.stored.push_back({std::round(100.0 * std::sin(kTwoPi * 50.0 * t) / 0.01)});
        plan.stamps.push_back(static_cast<std::uint32_t>(n * 625));
    }
    return plan;
}

std::string write_record(const TempDir& dir, const ComtradePlan& plan)
{
    dir.write("relay.dat", comtrade_dat_bytes(plan));
    return dir.write("relay.cfg", comtrade_cfg_text(plan));
}

}  // namespace

std::string comtrade_1999_missing_value(const TempDir& dir)
{
    ComtradePlan plan = relay_plan(1999, ComtradeDataFormat::ascii);
    plan.stored[16] = {99999.0};
    return write_record(dir, plan);
}

std::string comtrade_2013_outside_range(const TempDir& dir)
{
    ComtradePlan plan = relay_plan(2013, ComtradeDataFormat::ascii);
    plan.stored[16] = {99999.0};
    return write_record(dir, plan);
}

std::string comtrade_2013_single_file(const TempDir& dir, bool binary)
{
    const ComtradePlan plan =
        relay_plan(2013, binary ? ComtradeDataFormat::binary16 : ComtradeDataFormat::ascii);
    const std::string data = comtrade_dat_bytes(plan);
    std::string text = "--- file type: CFG ---\n" + comtrade_cfg_text(plan) +
                       "--- file type: INF ---\n[Public Record_Information]\nSource=test\n"
                       "--- file type: HDR ---\nA relay's record, 10 periods of IA.\n";
    text += binary ? "--- file type: DAT BINARY: " + std::to_string(data.size()) + " ---\n"
                   : std::string("--- file type: DAT ASCII ---\n");
    return dir.write("relay.cff", text + data);
}

std::string comtrade_1991_sections(const TempDir& dir)
{
    ComtradePlan plan = relay_plan(1991, ComtradeDataFormat::ascii);
    plan.rates.clear();
    for (std::uint64_t section = 1; section <= 8; ++section)
        plan.rates.push_back({kRelayRate, section * kRelaySamples / 8});
    for (std::size_t n = 0; n < kRelaySamples; ++n)
        plan.stamps[n] = static_cast<std::uint32_t>(n * 625 + (n / 40) * 3300000);
    return write_record(dir, plan);
}

std::string comtrade_other_line_frequency(const TempDir& dir)
{
    ComtradePlan plan = relay_plan(1999, ComtradeDataFormat::ascii);
    plan.line_frequency = 60.0;
    return write_record(dir, plan);
}
