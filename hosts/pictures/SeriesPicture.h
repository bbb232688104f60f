// The picture of a Fourier series that plot (and check --plot) draws: the waveform over a
// few periods, the spectrum (linear, logarithmic or in dB, the larger bars labelled with
// their harmonic order) and the phase of each row against its frequency.
#ifndef HARMONODE_HOSTS_PICTURES_SERIESPICTURE_H
#define HARMONODE_HOSTS_PICTURES_SERIESPICTURE_H

#include "hosts/mdxfiles/SeriesRow.h"
#include "hosts/pictures/GnuplotPipe.h"
#include "hosts/program_kit/CommandLine.h"

#include <optional>
#include <string>
#include <vector>

namespace pictures {

enum class SpectrumScale { linear, log, db };

// "linear", "log" or "db" in any case; none for any other text.
std::optional<SpectrumScale> parse_spectrum_scale(std::string text);

// Amplitudes spanning more than this (largest over smallest nonzero, in dB) are drawn on
// a logarithmic scale unless a scale is asked for: on a linear one the small rows vanish.
inline constexpr double kLinearSpanDecibels = 40.0;

// log when the nonzero amplitudes of the spectrum (DC included) span more than
// kLinearSpanDecibels, linear otherwise.
SpectrumScale default_spectrum_scale(const std::vector<mdxfiles::SeriesRow>& rows);

struct SeriesPictureRequest {
    std::string title;                   // the picture's title (the file's name)
    double periods = 3.0;                // of the waveform drawn
    std::optional<SpectrumScale> scale;  // none: default_spectrum_scale
    PictureSize size;                    // the labels' spacing depends on it
};

// The gnuplot commands (data as inline blocks) that draw the picture, for draw_with_gnuplot.
std::string series_picture_commands(const std::vector<mdxfiles::SeriesRow>& rows,
                                    const SeriesPictureRequest& request);

}  // namespace pictures

#endif
