// A Fourier table as tests write it: its rows and the text MDX file that holds them.
#ifndef HARMONODE_TESTS_SUPPORT_FOURIERTABLE_H
#define HARMONODE_TESTS_SUPPORT_FOURIERTABLE_H

#include <string>
#include <vector>

// One Fourier row: e(t) = c + sum of amplitude * sin(2*pi*frequency*t + phase).
struct FourierRow {
    double frequency;
    double amplitude;
    double phase;
};

// A text MDX file of these rows.
std::string mdx_text(const std::vector<FourierRow>& rows);

// sum of |A| + 1: the scale of a table's values, for tolerances.
double value_scale(const std::vector<FourierRow>& rows);

#endif
