// The fit's refusals as fit's command words them: a request the waveform can not meet is a
// usage error naming the option, a waveform that holds no fit a failure of the work.
#include "hosts/mdxtool/FitRefusal.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/spectrum/FitError.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "tests/spectrum/KnownSeries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using mdxtool::fit_refusal;
using program_kit::ExitStatus;
using program_kit::HostError;
using program_kit::kExitRunFailed;
using program_kit::kExitUsage;
using spectrum::fit_waveform;
using spectrum::FitError;
using spectrum::FitRequest;
using waveform::Waveform;

namespace {

struct RefusalCase {
    const char* name;
    FitRequest request;
    ExitStatus status;
    const char* message;
};

class FitRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(FitRefusal, SaysWhy)
{
    const RefusalCase& c = GetParam();
    const Waveform wave =
        sampled(known_series(50.0, 3, 0.0), 0.0, 1e-3, 100);  // 5 periods, 20 a period
    try {
        fit_waveform(wave, c.request);
        FAIL() << "no error";
    } catch (const FitError& fit_error) {
        const HostError error = fit_refusal(fit_error);
        EXPECT_EQ(error.status(), c.status);
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

FitRequest request_of(std::optional<double> f0, std::optional<std::size_t> harmonics,
                      std::optional<std::size_t> periods, std::optional<double> from = {},
                      std::optional<double> to = {})
{
    FitRequest request;
    request.f0 = f0;
    request.harmonics = harmonics;
    request.periods = periods;
    request.from = from;
    request.to = to;
    return request;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FitRefusal,
    testing::Values(
        RefusalCase{"HarmonicsAboveNyquist", request_of(50.0, 10, {}), kExitUsage,
                    "only 9 harmonics"},
        RefusalCase{"MorePeriodsThanRecorded", request_of(50.0, 3, 6), kExitUsage,
                    "5 whole periods"},
        RefusalCase{"F0AboveNyquist", request_of(600.0, {}, {}), kExitUsage, "Nyquist"},
        RefusalCase{"LessThanAPeriod", request_of(5.0, {}, {}), kExitRunFailed, "one at least"},
        RefusalCase{"NothingAfterFrom", request_of(50.0, {}, {}, 0.0985), kExitRunFailed,
                    "fewer than 4 samples"},
        RefusalCase{"UnderAPeriodWithoutF0", request_of({}, {}, {}, {}, 0.006), kExitRunFailed,
                    "less than one period does not determine f0 (give --f0)"}),
    [](const testing::TestParamInfo<RefusalCase>& case_info) {
        return std::string(case_info.param.name);
    });

}  // namespace
