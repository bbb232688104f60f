// The picture of a fit: the samples with the fitted series over them, the window of whole
// periods the series was fitted to marked, and below, the residual (samples minus series)
// over the window. One picture per channel.
#ifndef HARMONODE_HOSTS_MDXTOOL_FITPICTURE_H
#define HARMONODE_HOSTS_MDXTOOL_FITPICTURE_H

#include "hosts/common/OutputSet.h"
#include "hosts/mdxtool/GnuplotPipe.h"
#include "hosts/mdxtool/HarmonicFit.h"
#include "hosts/mdxtool/Waveform.h"

#include <string>

// Points drawn at most per curve: longer records are drawn as the smallest and the largest
// value of each of kFitPictureBuckets runs of samples, so that peaks stay seen.
inline constexpr std::size_t kFitPictureBuckets = 2000;

// The gnuplot commands (data as inline blocks) that draw the fit of wave in a picture of
// the size (the tics' spacing depends on it).
std::string fit_picture_commands(const Waveform& wave, const FitResult& fit, PictureSize size);

// Draws the fit of wave into path (.png or .svg), whole or not at all, and says so on
// stdout. Throws HostError as draw_with_gnuplot does (status 1 when it can not be written).
void draw_fit_picture(const Waveform& wave, const FitResult& fit, const std::string& path,
                      PictureSize size);

// The same into a file of the caller's set, put in place with the others; nothing printed.
void draw_fit_picture_into(OutputSet& set, const Waveform& wave, const FitResult& fit,
                           const std::string& path, PictureSize size);

#endif
