// The picture of a fit: the samples with the fitted series over them, the window of whole
// periods the series was fitted to marked, and below, the residual (samples minus series)
// over the window. One picture per channel.
#ifndef HARMONODE_HOSTS_PICTURES_FITPICTURE_H
#define HARMONODE_HOSTS_PICTURES_FITPICTURE_H

#include "hosts/pictures/GnuplotPipe.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "hosts/waveform/Waveform.h"

#include <string>

namespace pictures {

// Points drawn at most per curve: longer records are drawn as the smallest and the largest
// value of each of kFitPictureBuckets runs of samples, so that peaks stay seen.
inline constexpr std::size_t kFitPictureBuckets = 2000;

// The gnuplot commands (data as inline blocks) that draw the fit of wave in a picture of
// the size (the tics' spacing depends on it).
std::string fit_picture_commands(const waveform::Waveform& wave, const spectrum::FitResult& fit,
                                 PictureSize size);

}  // namespace pictures

#endif
