// The analysis and the readers speak no command line: their errors carry what is wrong with
// the figures, and the command words them with its option's name.
#include "hosts/mdxtool/FitRefusal.h"
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/FitDiagnostics.h"
#include "hosts/spectrum/FitError.h"
#include "hosts/spectrum/FitFundamental.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "hosts/waveform/Waveform.h"
#include "tests/spectrum/KnownSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using mdxtool::fit_finding_text;
using mdxtool::fit_refusal;
using mdxtool::record_refusal;
using program_kit::brief_text;
using program_kit::HostError;
using program_kit::kExitUsage;
using spectrum::CheckedFit;
using spectrum::fit_waveform;
using spectrum::fit_with_findings;
using spectrum::FitError;
using spectrum::FitFinding;
using spectrum::FitProblem;
using spectrum::FitRequest;
using spectrum::FitResult;
using spectrum::FitSetting;
using spectrum::fundamental_frequency;
using waveform::ChannelChoice;
using waveform::read_text_channels;
using waveform::RecordError;
using waveform::RecordProblem;
using waveform::Waveform;

namespace {

struct FitCase {
    const char* name;
    FitRequest request;
    FitProblem problem;
    std::size_t asked, held;
    const char* command_message;
};

FitRequest asking(std::optional<std::size_t> harmonics, std::optional<std::size_t> periods)
{
    FitRequest request;
    request.f0 = 50.0;
    request.harmonics = harmonics;
    request.periods = periods;
    return request;
}

TEST(FitError, CarriesTheFiguresTheCommandWordsWithItsOption)
{
    const Waveform wave = sampled(known_series(50.0, 3, 0.0), 0.0, 1e-3, 100);  // 5 periods
    const FitCase cases[] = {
        {"harmonics", asking(10, {}), FitProblem::more_harmonics_than_nyquist_allows, 10, 9,
         "--harmonics 10: only 9 harmonics of f0 lie below the Nyquist frequency of the samples"},
        {"periods", asking(3, 6), FitProblem::more_periods_than_recorded, 6, 5,
         "--periods 6: the samples span 5 whole periods of f0 = 50 Hz"},
    };
    for (const FitCase& c : cases) {
        try {
            fit_waveform(wave, c.request);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FitError& error) {
            EXPECT_EQ(error.problem(), c.problem) << c.name;
            EXPECT_EQ(error.figures().asked, c.asked) << c.name;
            EXPECT_EQ(error.figures().held, c.held) << c.name;
            EXPECT_EQ(std::string(error.what()).find("--"), std::string::npos) << error.what();
            const HostError refusal = fit_refusal(error);
            EXPECT_EQ(refusal.status(), kExitUsage) << c.name;
            EXPECT_EQ(std::string(refusal.what()), c.command_message) << c.name;
        }
    }
    FitRequest fundamental;
    fundamental.fundamental = 75.0;
    const FitResult fit = fit_waveform(wave, fundamental);
    try {
        fundamental_frequency(fundamental, fit);
        FAIL() << "no error";
    } catch (const FitError& error) {
        EXPECT_EQ(error.problem(), FitProblem::fundamental_at_no_row);
        EXPECT_EQ(error.figures().frequency, 75.0);
        EXPECT_EQ(std::string(fit_refusal(error).what()),
                  "--fundamental 75 Hz: no row at a harmonic of f0 = " + brief_text(fit.f0, 12) +
                      " Hz there");
    }
}

TEST(FitFinding, NamesTheSettingTheCommandWordsWithItsOption)
{
    const Waveform wave = sampled(known_series(50.0, 3, 0.0), 0.0, 1e-4, 2000);
    FitRequest request;
    request.f0 = 49.0;
    request.harmonics = 3;
    const CheckedFit checked = fit_with_findings(wave, request);
    const auto given = std::find_if(
        checked.findings.begin(), checked.findings.end(),
        [](const FitFinding& finding) { return finding.setting == FitSetting::given_f0; });
    ASSERT_NE(given, checked.findings.end());
    EXPECT_EQ(given->text.find("--"), std::string::npos) << given->text;
    for (const char* name : {"--f0", "the common f0"}) {
        EXPECT_EQ(fit_finding_text(*given, name)
                      .rfind(std::string(name) + " 49 Hz is not the record's fundamental", 0),
                  0u)
            << fit_finding_text(*given, name);
    }
}

struct RecordCase {
    const char* text;
    ChannelChoice choice;
    RecordProblem problem;
    const char* column;
    const char* command_message;
};

TEST(RecordError, NamesTheColumnTheCommandWordsWithItsOption)
{
    const char kTable[] = "t,a,b\n0,1,2\n1,2,3\n2,3,4\n3,4,5\n";
    const RecordCase cases[] = {
        {kTable,
         {{"1"}},
         RecordProblem::column_refused,
         "1",
         "w.csv: --column 1: the table has columns 1 to 3, the first of them the time; the values "
         "are in 2 to 3"},
        {kTable,
         {{"a", "2"}},
         RecordProblem::same_column_twice,
         "a",
         "w.csv: --column a and --column 2 are the same column"},
        {"t;v\n0;1,5\n1;1.5\n",
         {{}, false, true},
         RecordProblem::not_a_number_with_comma,
         "",
         "w.csv:3: field 2 is not a number: '1.5' (--decimal-comma: the decimal mark is a comma)"},
        {"t;v\n0;45.936,4\n1;45.937,4\n",
         {},
         RecordProblem::unreadable,
         "",
         "w.csv:2: 45.936,4: a point before three digits and a comma: thousands separators? use "
         "--decimal-comma"},
        {"t;v\n0;45,9\n1;45,9\n2;1.045,9\n3;45,9\n",
         {},
         RecordProblem::unreadable,
         "",
         "w.csv:4: 1.045,9: a point before three digits and a comma: thousands separators? use "
         "--decimal-comma"},
    };
    for (const RecordCase& c : cases) {
        try {
            read_text_channels(c.text, "w.csv", c.choice);
            ADD_FAILURE() << c.command_message << ": no error";
        } catch (const RecordError& error) {
            EXPECT_EQ(error.problem(), c.problem) << c.command_message;
            EXPECT_EQ(error.column(), c.column) << c.command_message;
            EXPECT_EQ(std::string(error.what()).find("--"), std::string::npos) << error.what();
            const HostError refusal = record_refusal(error);
            EXPECT_EQ(refusal.status(), kExitUsage);
            EXPECT_EQ(std::string(refusal.what()), c.command_message);
        }
    }
}

}  // namespace
