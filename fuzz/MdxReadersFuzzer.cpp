// fuzz_mdx_readers: the input is a file for harmonode-mdx's readers, read as fit and
// from-table read their inputs, and what a waveform reader accepts goes on into the fit.
//
// The input's first byte chooses the reader and its options: bits 0 and 1 the reader
// (0 and 1 a text waveform, 2 a WAV file, 3 a harmonic table); for a waveform, bits 2 and 3
// the column ("", "2", "3", the name "v") and bits 4 to 7 the harmonics of the fit (1 to
// 16, or the energy share 0.99 for 0); for a table, bits 2 to 7 its flags (--rms, --percent,
// --radians, --cosine, --f0 50 with --orders, --fundamental 10 with --frequencies unless
// --f0 is there). The rest is the file.
//
// Oracle, on every input: each reader either gives a result that holds what it promises
// or throws what the command tells in one line that begins with the file's name
// (RecordError, FitError or HostError; no other exception leaves it). A waveform: as many times as
// values, at least 4, strictly increasing and finite. A fit: FitError, or rows of finite numbers,
// frequencies rising from the DC row, amplitudes not negative (but DC), phases within (-pi, pi], a
// residual not negative. A table: rows of finite numbers, frequencies strictly rising, DC only
// first, amplitudes not negative (but DC), phases within (-pi, pi]; so are the three phases of the
// set made of it, whose sequence magnitudes are finite and not negative.
#include "fuzz/FuzzSupport.h"
#include "hosts/mdxfiles/HarmonicTable.h"
#include "hosts/mdxtool/FitRefusal.h"
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/spectrum/FitError.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "hosts/spectrum/SequenceFigures.h"
#include "hosts/spectrum/ThreePhaseSet.h"
#include "hosts/waveform/WavWaveform.h"
#include "hosts/waveform/Waveform.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

using mdxfiles::FirstColumn;
using mdxfiles::read_harmonic_table;
using mdxfiles::SeriesRow;
using mdxfiles::TableRequest;
using mdxfiles::TableResult;
using mdxtool::fit_refusal;
using mdxtool::record_refusal;
using program_kit::HostError;
using program_kit::kExitRunFailed;
using program_kit::kExitUsage;
using spectrum::fit_waveform;
using spectrum::FitError;
using spectrum::FitRequest;
using spectrum::FitResult;
using spectrum::sequence_figures;
using spectrum::SequenceFigures;
using spectrum::SequenceOrder;
using spectrum::three_phase_rows;
using spectrum::ThreePhaseRows;
using waveform::kWaveformMinimumSamples;
using waveform::MultiChannelWaveform;
using waveform::read_text_channels;
using waveform::read_text_waveform;
using waveform::read_wav_waveform;
using waveform::RecordError;
using waveform::take_channel;
using waveform::Waveform;

namespace {

const std::string kFileName = "fuzz-input";

void expect_one_line_about_the_file(const HostError& error)
{
    const std::string message = error.what();
    FUZZ_EXPECT(message.rfind(kFileName, 0) == 0);
    FUZZ_EXPECT(message.find('\n') == std::string::npos);
    FUZZ_EXPECT(message.size() > kFileName.size() + 2);
    FUZZ_EXPECT(error.status() == kExitUsage || error.status() == kExitRunFailed);
}

void expect_rows(const std::vector<SeriesRow>& rows)
{
    FUZZ_EXPECT(!rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SeriesRow& row = rows[i];
        FUZZ_EXPECT(std::isfinite(row.frequency) && std::isfinite(row.amplitude) &&
                    std::isfinite(row.phase));
        FUZZ_EXPECT(row.frequency >= 0.0);
        FUZZ_EXPECT(row.frequency > 0.0 || i == 0);
        FUZZ_EXPECT(i == 0 || row.frequency > rows[i - 1].frequency);
        FUZZ_EXPECT(row.frequency == 0.0 || row.amplitude >= 0.0);
        FUZZ_EXPECT(row.phase > -std::numbers::pi - 1e-15 && row.phase <= std::numbers::pi + 1e-15);
    }
}

// The three-phase set from-table --three-phase makes of a table (factors that only lower
// the fundamental, so that every amplitude stays finite) and its figures: rows as the
// table's, magnitudes finite and not negative.
void check_three_phase_set(const TableResult& table)
{
    const ThreePhaseRows set = three_phase_rows(table.rows, table.f0, {1.0, 0.9, 0.8});
    for (const std::vector<SeriesRow>& phase : set.phases) expect_rows(phase);
    const SequenceFigures figures =
        sequence_figures(set.phases[0], set.phases[1], set.phases[2], table.f0);
    for (const SequenceOrder& order : figures.orders) {
        FUZZ_EXPECT(order.order >= 1);
        for (const double magnitude : {order.positive, order.negative, order.zero}) {
            FUZZ_EXPECT(std::isfinite(magnitude) && magnitude >= 0.0);
        }
    }
}

void check_waveform(const Waveform& wave, std::uint8_t selector)
{
    FUZZ_EXPECT(wave.time.size() == wave.value.size());
    FUZZ_EXPECT(wave.time.size() >= kWaveformMinimumSamples);
    for (std::size_t i = 0; i < wave.time.size(); ++i) {
        FUZZ_EXPECT(std::isfinite(wave.time[i]) && std::isfinite(wave.value[i]));
        FUZZ_EXPECT(i == 0 || wave.time[i] > wave.time[i - 1]);
    }
    FitRequest request;
    const unsigned harmonics = selector >> 4;
    if (harmonics == 0) {
        request.energy = 0.99;
    } else {
        request.harmonics = harmonics;
    }
    try {
        const FitResult fit = fit_waveform(wave, request);
        expect_rows(fit.rows);
        FUZZ_EXPECT(!(fit.residual_rms < 0.0));
        FUZZ_EXPECT(fit.f0 > 0.0 && std::isfinite(fit.f0));
        FUZZ_EXPECT(fit.periods >= 1);
    } catch (const FitError& fit_error) {
        // The fit's messages are prefixed with the file's name by the command.
        const HostError error = fit_refusal(fit_error);
        FUZZ_EXPECT(std::string(error.what()).find('\n') == std::string::npos);
        FUZZ_EXPECT(error.status() == kExitUsage || error.status() == kExitRunFailed);
    }
}

const char* column_of(std::uint8_t selector)
{
    static const char* const kColumns[4] = {"", "2", "3", "v"};
    return kColumns[(selector >> 2) & 3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t selector = size > 0 ? data[0] : 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                                size > 0 ? size - 1 : 0);
    try {
        switch (selector & 3) {
            case 0:
                check_waveform(read_text_waveform(body, kFileName, column_of(selector)), selector);
                break;
            case 1: {
                // Every value column, with decimal commas asked for or found.
                MultiChannelWaveform wave =
                    read_text_channels(body, kFileName, {{}, true, (selector & 128) != 0});
                FUZZ_EXPECT(!wave.channels.empty());
                for (std::size_t c = 0; c < wave.channels.size(); ++c) {
                    FUZZ_EXPECT(wave.channels[c].values.size() == wave.time.size());
                    check_waveform(take_channel(wave, c), selector & 0x7f);
                }
                break;
            }
            case 2:
                check_waveform(read_wav_waveform(body, kFileName, column_of(selector)), selector);
                break;
            case 3: {
                TableRequest request;
                request.rms = (selector & 4) != 0;
                request.percent = (selector & 8) != 0;
                request.radians = (selector & 16) != 0;
                request.cosine = (selector & 32) != 0;
                if (selector & 64) request.f0 = 50.0;
                if (selector & 128) request.fundamental = 10.0;
                // Orders where f0 is given, frequencies where only a fundamental is, and
                // otherwise as the header says.
                if (selector & 64) {
                    request.first_column = FirstColumn::orders;
                } else if (selector & 128) {
                    request.first_column = FirstColumn::frequencies;
                }
                const TableResult table = read_harmonic_table(body, kFileName, request);
                expect_rows(table.rows);
                check_three_phase_set(table);
                break;
            }
        }
    } catch (const RecordError& error) {
        expect_one_line_about_the_file(record_refusal(error));
    } catch (const HostError& error) {
        expect_one_line_about_the_file(error);
    }
    return 0;
}
