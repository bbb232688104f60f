#include "hosts/spectrum/SequenceFigures.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/HarmonicOrder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <numbers>

using mdxfiles::SeriesRow;
using program_kit::brief_text;

namespace spectrum {

namespace {
using Phasor = std::complex<double>;

// a = e^(j 2 pi / 3), the turn of one phase, and a^2.
constexpr Phasor kTurn{-0.5, std::numbers::sqrt3 / 2.0};
constexpr Phasor kTurnTwice{-0.5, -std::numbers::sqrt3 / 2.0};

// Orders beyond this are no count a table has (and would not fit a std::size_t exactly).
constexpr double kHighestOrder = 9007199254740992.0;  // 2^53

// Each order's phasors of the three phases, from their rows.
struct PhasorsByOrder {
    std::map<std::size_t, std::array<Phasor, 3>> orders;
    std::size_t rows_between = 0;
};

void add_phase(PhasorsByOrder& phasors, const std::vector<SeriesRow>& rows, std::size_t phase,
               double f0)
{
    for (const SeriesRow& row : rows) {
        if (!(row.frequency > 0.0)) continue;
        const std::optional<double> order = harmonic_order(row.frequency, f0);
        if (!order || *order < 1.0 || *order > kHighestOrder) {
            ++phasors.rows_between;
            continue;
        }
        // A negative amplitude is the opposite phasor (std::polar takes no negative length).
        phasors.orders[static_cast<std::size_t>(*order)][phase] +=
            row.amplitude * std::polar(1.0, row.phase);
    }
}

// |value|, or 0 below a 1e-12 of the largest of its order (the rounding of the sines).
double magnitude(const Phasor& value, double largest)
{
    const double size = std::abs(value);
    return size < 1e-12 * largest ? 0.0 : size;
}

std::string percent_text(const std::optional<double>& fraction)
{
    return fraction ? brief_text(100.0 * *fraction) + " %" : "not defined";
}
}  // namespace

SequenceFigures sequence_figures(const std::vector<SeriesRow>& rows_a,
                                 const std::vector<SeriesRow>& rows_b,
                                 const std::vector<SeriesRow>& rows_c, double f0)
{
    PhasorsByOrder phasors;
    add_phase(phasors, rows_a, 0, f0);
    add_phase(phasors, rows_b, 1, f0);
    add_phase(phasors, rows_c, 2, f0);

    SequenceFigures figures;
    figures.f0 = f0;
    figures.rows_between = phasors.rows_between;
    double set_largest = 0.0;
    for (const auto& [order, phase] : phasors.orders) {
        for (const Phasor& value : phase) set_largest = std::max(set_largest, std::abs(value));
    }
    for (const auto& [order, phase] : phasors.orders) {
        // Each third first: three amplitudes near the largest double do not add up beyond it.
        const Phasor a = phase[0] / 3.0;
        const Phasor b = phase[1] / 3.0;
        const Phasor c = phase[2] / 3.0;
        const Phasor zero = a + b + c;
        const Phasor positive = a + kTurn * b + kTurnTwice * c;
        const Phasor negative = a + kTurnTwice * b + kTurn * c;
        const double largest =
            std::max({std::abs(zero), std::abs(positive), std::abs(negative), set_largest / 3.0});
        figures.orders.push_back({order, magnitude(positive, largest), magnitude(negative, largest),
                                  magnitude(zero, largest)});
    }
    if (!figures.orders.empty() && figures.orders.front().order == 1 &&
        figures.orders.front().positive > 0.0) {
        const SequenceOrder& fundamental = figures.orders.front();
        figures.negative_unbalance = fundamental.negative / fundamental.positive;
        figures.zero_unbalance = fundamental.zero / fundamental.positive;
    }
    return figures;
}

void print_sequence_figures(const SequenceFigures& figures)
{
    std::printf("sequence components (peak) per harmonic order of f0 %s Hz:\n",
                brief_text(figures.f0, 12).c_str());
    std::printf("%7s %12s %12s %12s %12s\n", "order", "Hz", "positive", "negative", "zero");
    for (const SequenceOrder& order : figures.orders) {
        std::printf("%7zu %12s %12s %12s %12s\n", order.order,
                    brief_text(static_cast<double>(order.order) * figures.f0).c_str(),
                    brief_text(order.positive).c_str(), brief_text(order.negative).c_str(),
                    brief_text(order.zero).c_str());
    }
    std::printf("unbalance of the fundamental: negative/positive %s, zero/positive %s\n",
                percent_text(figures.negative_unbalance).c_str(),
                percent_text(figures.zero_unbalance).c_str());
    if (figures.rows_between > 0) {
        std::printf("%zu rows between the harmonics of f0 are not in the figures\n",
                    figures.rows_between);
    }
}

}  // namespace spectrum
