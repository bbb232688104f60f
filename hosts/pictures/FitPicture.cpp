#include "hosts/pictures/FitPicture.h"

#include "hosts/mdxfiles/SeriesSummary.h"
#include "hosts/program_kit/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <vector>

using mdxfiles::evaluate_series;
using mdxfiles::SeriesRow;
using program_kit::brief_text;
using program_kit::data_file_text;
using spectrum::FitResult;
using waveform::Waveform;

namespace pictures {

namespace {

// Terms of the series evaluated at most for the residual (a few tenths of a second); a
// longer window's residual is drawn from every n-th sample.
constexpr double kMostResidualTerms = 2e7;

struct Point {
    double time = 0.0;
    double value = 0.0;
};

// Of count points arriving in time order, all when they are few; otherwise the smallest
// and the largest of each run of samples, in time order, kFitPictureBuckets runs at most.
class ExtremesOfRuns {
public:
    explicit ExtremesOfRuns(std::size_t count)
        : run_(count <= 2 * kFitPictureBuckets
                   ? 1
                   : (count + kFitPictureBuckets - 1) / kFitPictureBuckets)
    {
    }

    void add(Point point)
    {
        if (run_ == 1) {
            points_.push_back(point);
            return;
        }
        if (in_run_ == 0) {
            low_ = high_ = point;
        } else if (point.value < low_.value) {
            low_ = point;
        } else if (point.value > high_.value) {
            high_ = point;
        }
        if (++in_run_ == run_) end_run();
    }

    std::vector<Point> points()
    {
        if (in_run_ > 0) end_run();
        return std::move(points_);
    }

private:
    void end_run()
    {
        const bool low_first = low_.time <= high_.time;
        points_.push_back(low_first ? low_ : high_);
        if (low_.time != high_.time) points_.push_back(low_first ? high_ : low_);
        in_run_ = 0;
    }

    std::size_t run_;
    std::size_t in_run_ = 0;
    Point low_;
    Point high_;
    std::vector<Point> points_;
};

double value_span(const std::vector<Point>& points)
{
    const auto [low, high] =
        std::minmax_element(points.begin(), points.end(),
                            [](const Point& a, const Point& b) { return a.value < b.value; });
    return points.empty() ? 0.0 : high->value - low->value;
}

std::string data_block(const char* name, const std::vector<Point>& points)
{
    std::string block = std::string("$") + name + " << EOD\n";
    for (const Point& point : points) {
        block += data_file_text(point.time) + " " + data_file_text(point.value) + "\n";
    }
    // gnuplot refuses to plot an empty block: a point without a value stands in for none.
    if (points.empty()) block += "0 NaN\n";
    return block + "EOD\n";
}

// The series over the window: on a fine grid when one of a few thousand points follows its
// highest harmonic, at the drawn samples' times otherwise (where its peaks are too).
std::vector<Point> fitted_points(const FitResult& fit, const std::vector<Point>& drawn)
{
    std::size_t highest = 0;
    for (const SeriesRow& row : fit.rows) {
        highest = std::max(highest, static_cast<std::size_t>(std::llround(row.frequency / fit.f0)));
    }
    const double grid = 40.0 * static_cast<double>(highest * std::max<std::size_t>(fit.periods, 1));
    std::vector<Point> points;
    if (grid <= 2.0 * kFitPictureBuckets) {
        const auto count = static_cast<std::size_t>(std::max(grid, 1000.0));
        for (std::size_t j = 0; j <= count; ++j) {
            const double time = fit.window_begin + (fit.window_end - fit.window_begin) *
                                                       static_cast<double>(j) /
                                                       static_cast<double>(count);
            points.push_back({time, evaluate_series(fit.rows, time)});
        }
        return points;
    }
    for (const Point& point : drawn) {
        if (point.time >= fit.window_begin && point.time <= fit.window_end) {
            points.push_back({point.time, evaluate_series(fit.rows, point.time)});
        }
    }
    return points;
}

}  // namespace

std::string fit_picture_commands(const Waveform& wave, const FitResult& fit, PictureSize size)
{
    ExtremesOfRuns samples(wave.time.size());
    for (std::size_t i = 0; i < wave.time.size(); ++i) samples.add({wave.time[i], wave.value[i]});
    const std::vector<Point> drawn = samples.points();

    const auto first = static_cast<std::size_t>(
        std::lower_bound(wave.time.begin(), wave.time.end(), fit.window_begin) - wave.time.begin());
    const auto end = static_cast<std::size_t>(
        std::upper_bound(wave.time.begin(), wave.time.end(), fit.window_end) - wave.time.begin());
    const std::size_t in_window = end > first ? end - first : 0;
    const double terms = static_cast<double>(in_window) *
                         static_cast<double>(std::max<std::size_t>(fit.rows.size(), 1));
    const auto stride = static_cast<std::size_t>(std::ceil(terms / kMostResidualTerms));
    const std::size_t step = std::max<std::size_t>(stride, 1);
    ExtremesOfRuns residual((in_window + step - 1) / step);
    for (std::size_t i = first; i < end; i += step) {
        residual.add({wave.time[i], wave.value[i] - evaluate_series(fit.rows, wave.time[i])});
    }

    const std::vector<Point> residual_points = residual.points();
    std::string commands = data_block("samples", drawn);
    commands += data_block("fit", fitted_points(fit, drawn));
    commands += data_block("residual", residual_points);
    const PanelArea area = panel_area(size, 2);
    const std::string title = wave.value_name + ": f0 " + brief_text(fit.f0) + " Hz, " +
                              std::to_string(fit.rows.size()) + " rows, residual RMS " +
                              brief_text(fit.residual_rms);
    commands += "set multiplot layout 2,1 title " + gnuplot_quoted(title) + " noenhanced\n";
    commands += kPanelMargins;
    commands += "set grid\nset xlabel 'time (s)'\n";
    if (!wave.time.empty() && wave.time.front() < wave.time.back()) {
        commands += "set xrange [" + data_file_text(wave.time.front()) + ":" +
                    data_file_text(wave.time.back()) + "]\n";
        commands += tics_command('x', wave.time.back() - wave.time.front(), area.width, size, 5.0);
    }
    commands += tics_command('y', value_span(drawn), area.height, size);
    commands += "set object 1 rectangle from " + data_file_text(fit.window_begin) +
                ", graph 0 to " + data_file_text(fit.window_end) +
                ", graph 1 behind fillcolor rgb '#dde8f5' fillstyle solid 1.0 noborder\n";
    commands += panel_title("samples (grey), the fitted series (blue); shaded: the " +
                                std::to_string(fit.periods) + " periods fitted",
                            size);
    const std::string axis =
        wave.value_unit.empty() ? wave.value_name : wave.value_name + " (" + wave.value_unit + ")";
    commands += "unset key\nset ylabel " + gnuplot_quoted(axis) + " noenhanced\n";
    commands +=
        "plot $samples using 1:2 with lines lw 1 lc rgb '#808080', "
        "$fit using 1:2 with lines lw 1.5 lc rgb '#1f5fa8'\n";
    commands += "unset object 1\nset ylabel 'residual'\n";
    commands += tics_command('y', value_span(residual_points), area.height, size);
    commands += panel_title(
        step == 1 ? "residual: samples minus the series, over the window"
                  : "residual over the window, at every " + std::to_string(step) + "th sample",
        size);
    commands += "plot $residual using 1:2 with lines lw 1 lc rgb '#b8401a'\n";
    commands += "unset multiplot\n";
    return commands;
}

}  // namespace pictures
