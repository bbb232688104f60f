#include "hosts/pictures/SeriesPicture.h"

#include "hosts/mdxfiles/SeriesSummary.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

using mdxfiles::combined_spectrum;
using mdxfiles::evaluate_series;
using mdxfiles::SeriesRow;
using mdxfiles::SeriesSummary;
using mdxfiles::SpectrumLine;
using mdxfiles::summarize_series;
using mdxfiles::wrapped_phase;
using program_kit::brief_text;
using program_kit::data_file_text;
using program_kit::lower_case;

namespace pictures {

namespace {

// Waveform points drawn at most (40 a period of the highest harmonic, at least 1000).
constexpr double kMostWavePoints = 20000.0;
// Amplitudes drawn at most this far below the largest (the floor of the log and dB axes).
constexpr double kDeepestDecibels = 300.0;
// Bar labels at most, and the share of the picture's width the bars spread over.
constexpr std::size_t kMostLabels = 24;
constexpr double kPlotWidthShare = 0.8;
// Bars are labelled with their harmonic order when the lowest row is at most this order.
constexpr double kHighestLowestOrder = 10.5;

struct Bar {
    double frequency = 0.0;
    double amplitude = 0.0;  // >= 0
};

double decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// The DC value as a bar at 0 and the combined rows of each frequency.
std::vector<Bar> spectrum_bars(const std::vector<SeriesRow>& rows, const SeriesSummary& summary)
{
    std::vector<Bar> bars{{0.0, std::fabs(summary.dc)}};
    for (const SpectrumLine& line : combined_spectrum(rows)) {
        bars.push_back({line.frequency, std::fabs(line.amplitude)});
    }
    return bars;
}

struct AmplitudeRange {
    double largest = 0.0;
    double smallest = 0.0;  // of the nonzero ones; 0 when all are 0
};

AmplitudeRange amplitude_range(const std::vector<Bar>& bars)
{
    AmplitudeRange range;
    for (const Bar& bar : bars) {
        if (!(bar.amplitude > 0.0) || !std::isfinite(bar.amplitude)) continue;
        range.largest = std::max(range.largest, bar.amplitude);
        range.smallest =
            range.smallest == 0.0 ? bar.amplitude : std::min(range.smallest, bar.amplitude);
    }
    return range;
}

// How each bar is drawn: its height on the axis, the axis' floor (where the bars stand) and top.
struct SpectrumAxis {
    SpectrumScale scale = SpectrumScale::linear;
    double floor = 0.0;
    double top = 0.0;
    double largest = 0.0;

    double height(double amplitude) const
    {
        switch (scale) {
            case SpectrumScale::log:
                return std::max(amplitude, floor);
            case SpectrumScale::db:
                return amplitude > 0.0 ? std::max(decibels(amplitude / largest), floor) : floor;
            case SpectrumScale::linear:
                break;
        }
        return amplitude;
    }
};

SpectrumAxis spectrum_axis(SpectrumScale scale, const AmplitudeRange& range)
{
    SpectrumAxis axis;
    axis.largest = range.largest;
    // Without a nonzero amplitude there is nothing a logarithm can show.
    axis.scale = range.largest > 0.0 ? scale : SpectrumScale::linear;
    const double lowest_decibels =
        std::max(decibels(range.smallest / range.largest), -kDeepestDecibels);
    if (axis.scale == SpectrumScale::db) {
        // Whole tens of dB, at least 10 dB below the smallest bar; room above 0 for the labels.
        axis.floor = 10.0 * std::floor(lowest_decibels / 10.0) - 10.0;
        axis.top = std::max(10.0, -axis.floor / 5.0);
    } else if (axis.scale == SpectrumScale::log) {
        // A whole decade at least half a decade below the smallest bar.
        const double lowest = range.largest * std::pow(10.0, lowest_decibels / 20.0);
        axis.floor = std::pow(10.0, std::floor(std::log10(lowest) - 0.5));
        axis.top = range.largest * std::pow(range.largest / axis.floor, 0.2);
    }
    return axis;
}

std::string bar_label(const Bar& bar, const SeriesSummary& summary)
{
    if (bar.frequency == 0.0) return "DC";
    // Orders where the fundamental is among the lowest rows; a common divisor far below
    // every row (50 Hz and 157.08 Hz share 0.44 Hz) says nothing a frequency would not.
    if (summary.common_period && summary.fundamental && summary.lowest_frequency &&
        *summary.lowest_frequency <= kHighestLowestOrder * *summary.fundamental) {
        return "h" + std::to_string(std::llround(bar.frequency / *summary.fundamental));
    }
    return brief_text(bar.frequency, 4);
}

// The larger bars, as many as stand apart on the picture: the largest first, each one
// kept when no kept one is nearer than a label's width.
std::vector<Bar> labelled_bars(std::vector<Bar> bars, const SpectrumAxis& axis, double low,
                               double high, PictureSize size)
{
    std::stable_sort(bars.begin(), bars.end(),
                     [](const Bar& a, const Bar& b) { return a.amplitude > b.amplitude; });
    const double pixels_per_hertz = kPlotWidthShare * size.width / (high - low);
    const double gap = 3.5 * picture_font_points(size);
    // On a linear axis a bar below a hundredth of the largest is hardly seen.
    const double least = axis.scale == SpectrumScale::linear ? axis.largest / 100.0 : 0.0;
    std::vector<Bar> kept;
    for (const Bar& bar : bars) {
        if (kept.size() == kMostLabels || !(bar.amplitude > least)) break;
        const bool apart = std::all_of(kept.begin(), kept.end(), [&](const Bar& other) {
            return std::fabs(other.frequency - bar.frequency) * pixels_per_hertz >= gap;
        });
        if (apart) kept.push_back(bar);
    }
    return kept;
}

// A row as a sine of positive amplitude at a positive frequency: its phase in degrees,
// in (-180, 180].
double row_phase_degrees(const SeriesRow& row)
{
    double phase = row.frequency < 0.0 ? std::numbers::pi - row.phase : row.phase;
    if (row.amplitude < 0.0) phase += std::numbers::pi;
    return wrapped_phase(phase) * 180.0 / std::numbers::pi;
}

// The waveform's data block and the tics of its panel.
std::string waveform_panel(const std::vector<SeriesRow>& rows, double span, double highest_order,
                           PanelArea area, PictureSize size)
{
    const auto points =
        static_cast<std::size_t>(std::clamp(40.0 * highest_order, 1000.0, kMostWavePoints));
    std::string block = "$wave << EOD\n";
    double low = 0.0;
    double high = 0.0;
    for (std::size_t j = 0; j <= points; ++j) {
        const double time = span * static_cast<double>(j) / static_cast<double>(points);
        const double value = evaluate_series(rows, time);
        low = j == 0 ? value : std::min(low, value);
        high = j == 0 ? value : std::max(high, value);
        block += data_file_text(time) + " " + data_file_text(value) + "\n";
    }
    block += "EOD\n";
    return block + tics_command('x', span, area.width, size, 5.0) +
           tics_command('y', high - low, area.height, size);
}

// Log tics a whole number of decades apart, as many as stand apart, at listed places:
// gnuplot takes minutes over an increment of many decades (its minor tics).
std::string decade_tics(double floor, double top, double pixels, PictureSize size)
{
    const int lowest = static_cast<int>(std::ceil(std::log10(floor) - 1e-9));
    const int highest = static_cast<int>(std::floor(std::log10(top) + 1e-9));
    // Two at least: a log axis with one tic does not say how it runs.
    const double most = std::max(2.0, std::floor(pixels / (2.8 * picture_font_points(size))));
    const int step = std::max(1, static_cast<int>(std::ceil((highest - lowest) / (most - 1.0))));
    std::string places;
    for (int exponent = highest; exponent >= lowest; exponent -= step) {
        places = data_file_text(std::pow(10.0, exponent)) + (places.empty() ? "" : ", ") + places;
    }
    return "set ytics (" + places + ")\n";
}

std::string spectrum_panel(const std::vector<SeriesRow>& rows, const SeriesSummary& summary,
                           const SeriesPictureRequest& request, PanelArea area)
{
    const std::vector<Bar> bars = spectrum_bars(rows, summary);
    const AmplitudeRange range = amplitude_range(bars);
    const SpectrumAxis axis =
        spectrum_axis(request.scale.value_or(default_spectrum_scale(rows)), range);
    // A little room on both sides, so that the DC bar at 0 and the last bar stand clear.
    const double highest = summary.highest_frequency.value_or(1.0);
    const double low = -0.03 * highest;
    const double high = 1.05 * highest;

    std::string commands = "$spectrum << EOD\n";
    for (const Bar& bar : bars) {
        if (axis.scale != SpectrumScale::linear && !(bar.amplitude > 0.0)) continue;
        commands +=
            data_file_text(bar.frequency) + " " + data_file_text(axis.height(bar.amplitude)) + "\n";
    }
    commands += "EOD\n";
    commands += "set xrange [" + data_file_text(low) + ":" + data_file_text(high) + "]\n";
    commands += tics_command('x', high - low, area.width, request.size, 5.0);
    // The phase panel below shares the frequency axis and names it.
    commands += "set xlabel ''\n";
    std::string title;
    switch (axis.scale) {
        case SpectrumScale::linear:
            title = "spectrum (DC at 0)";
            // Room above the largest bar for its label.
            commands +=
                "set ylabel 'amplitude'\nset yrange [0:" +
                (range.largest > 0.0 ? data_file_text(1.15 * range.largest) : std::string("*")) +
                "]\n";
            commands += tics_command('y', 1.15 * range.largest, area.height, request.size);
            break;
        case SpectrumScale::log:
            title = "spectrum (DC at 0), log scale";
            commands += "set ylabel 'amplitude'\nset logscale y\nset format y '%.0e'\n";
            commands += decade_tics(axis.floor, axis.top, area.height, request.size);
            break;
        case SpectrumScale::db:
            title = "spectrum (DC at 0) in dB, 0 dB = " + brief_text(axis.largest);
            commands += "set ylabel 'amplitude (dB)'\n";
            commands += tics_command('y', axis.top - axis.floor, area.height, request.size);
            break;
    }
    if (axis.scale != SpectrumScale::linear) {
        commands +=
            "set yrange [" + data_file_text(axis.floor) + ":" + data_file_text(axis.top) + "]\n";
    }
    commands += panel_title(title, request.size);
    const int label_points = std::max(6, picture_font_points(request.size) - 1);
    for (const Bar& bar : labelled_bars(bars, axis, low, high, request.size)) {
        commands += "set label " + gnuplot_quoted(bar_label(bar, summary)) + " at " +
                    data_file_text(bar.frequency) + "," +
                    data_file_text(axis.height(bar.amplitude)) + " center offset 0,0.7 font '," +
                    std::to_string(label_points) + "' noenhanced\n";
    }
    // Bars as vectors up from the axis' floor: impulses stand on 0, which a log or dB axis
    // does not have.
    commands += "plot $spectrum using 1:(" + data_file_text(axis.floor) + "):(0):($2-(" +
                data_file_text(axis.floor) + ")) with vectors nohead lw 3 lc rgb '#b8401a'\n";
    commands += "unset label\nunset logscale y\nset format y '% h'\n";
    return commands;
}

std::string phase_panel(const std::vector<SeriesRow>& rows, PanelArea area, PictureSize size)
{
    std::string commands = "$phase << EOD\n";
    std::size_t points = 0;
    for (const SeriesRow& row : rows) {
        if (row.frequency == 0.0 || row.amplitude == 0.0) continue;
        commands += data_file_text(std::fabs(row.frequency)) + " " +
                    data_file_text(row_phase_degrees(row)) + "\n";
        ++points;
    }
    // gnuplot refuses to plot an empty block: a point outside the axis stands in for none.
    if (points == 0) commands += "0 1000\n";
    commands += "EOD\n";
    commands +=
        panel_title("phase of each row (against sine)", size) + "set ylabel 'phase (deg)'\n";
    commands += "set xlabel 'frequency (Hz)'\n";
    // Quarter turns where they stand apart, half turns otherwise.
    commands += "set yrange [-180:180]\n";
    commands +=
        area.height >= 5.0 * 2.8 * picture_font_points(size) ? "set ytics 90\n" : "set ytics 180\n";
    commands += "plot $phase using 1:2 with points pt 7 ps 0.5 lc rgb '#2a8a3a'\n";
    return commands;
}

}  // namespace

std::optional<SpectrumScale> parse_spectrum_scale(std::string text)
{
    // dB is how people write it.
    text = lower_case(text);
    if (text == "linear") return SpectrumScale::linear;
    if (text == "log") return SpectrumScale::log;
    if (text == "db") return SpectrumScale::db;
    return std::nullopt;
}

SpectrumScale default_spectrum_scale(const std::vector<SeriesRow>& rows)
{
    const AmplitudeRange range = amplitude_range(spectrum_bars(rows, summarize_series(rows, 0.0)));
    return range.largest > 0.0 && decibels(range.largest / range.smallest) > kLinearSpanDecibels
               ? SpectrumScale::log
               : SpectrumScale::linear;
}

std::string series_picture_commands(const std::vector<SeriesRow>& rows,
                                    const SeriesPictureRequest& request)
{
    const SeriesSummary summary = summarize_series(rows, 0.0);
    const double period = summary.fundamental ? 1.0 / *summary.fundamental : 1.0;
    const double span = request.periods * period;
    const PanelArea area = panel_area(request.size, 3);
    std::string commands = waveform_panel(
        rows, span, summary.highest_frequency.value_or(0.0) * span, area, request.size);
    commands += "set multiplot layout 3,1 title " + gnuplot_quoted(request.title) + " noenhanced\n";
    commands += kPanelMargins;
    commands += "set grid\nunset key\nset xlabel 'time (s)'\nset ylabel 'e(t)'\n";
    commands += "set xrange [0:" + data_file_text(span) + "]\n";
    commands += panel_title(
        "waveform over " + brief_text(request.periods) + " periods of " + brief_text(period) + " s",
        request.size);
    commands += "plot $wave using 1:2 with lines lw 1.5 lc rgb '#1f5fa8'\n";
    commands += spectrum_panel(rows, summary, request, area);
    commands += phase_panel(rows, area, request.size);
    commands += "unset multiplot\n";
    return commands;
}

}  // namespace pictures
