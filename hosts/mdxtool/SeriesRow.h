// One row of a Fourier series as an MDX file holds it: e(t) gains A·sin(2π·f·t + φ).
#ifndef HARMONODE_HOSTS_MDXTOOL_SERIESROW_H
#define HARMONODE_HOSTS_MDXTOOL_SERIESROW_H

struct SeriesRow {
    double frequency = 0.0;  // cycles per unit of the host's time
    double amplitude = 0.0;  // in the source's unit
    double phase = 0.0;      // radians, against sine
};

#endif
