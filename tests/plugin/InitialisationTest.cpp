// Instance initialisation with real MDX files: the parameters, the record, the loader's
// table and the constant matrix entries of the source.
#include "host/HarmonodeModel.h"
#include "platform/Allocation.h"
#include "platform/Archive.h"
#include "plugin/Exports.h"
#include "plugin/ModelTexts.h"
#include "tests/plugin/PluginHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

// Each data row holds frequency, amplitude and phase, and LEN agrees with the two rows that
// follow.
const char kTwoRows[] = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n0;1.5;0;\n50;10;0.5;\n";
// The header promises two rows; the data block holds one.
const char kOneRowMissing[] = "TYP:=A\nDIM:=3\nLEN:=2\nEND:=\n0;1.5;0;\n";

// The trace line a refused call leaves, as the recording host prints it.
const std::string kInvalidCall =
    "Report2Sim 0 \"Fourier: Invalid UDC call. Required: MDX-file-path[, V_Src|I_Src].\"";

// The name as the loader leaves it: Windows names are lower-cased.
std::string resolved(std::string name)
{
#ifdef _WIN32
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
#endif
    return name;
}

// Looks at every byte, not just the first, so remains of a refused name behind a leading zero
// would be found.
bool all_zero(const char* bytes, std::size_t count)
{
    return std::all_of(bytes, bytes + count, [](char c) { return c == '\0'; });
}

// Gives each test its own directory and recording host. `host` is declared after `dir` and so is
// destroyed first, while the files still exist.
class Initialisation : public ::testing::Test {
protected:
    // A file of the given text in the test's directory, by its full name.
    std::string file(const std::string& text, const std::string& name = "wave.mdx")
    {
        return dir.write(name, text);
    }

    // Sets both parameters and runs the initialisation; nullopt stands for a parameter the host
    // does not have. Returns the callback's own result, 1 for success and 0 for failure.
    std::int32_t initialize(const std::optional<std::string>& ch,
                            const std::optional<std::string>& type)
    {
        host.instance.parameters[kParameterFile] = ch;
        host.instance.parameters[kParameterKind] = type;
        return Initialize_Harmonode(&host.instance);
    }

    TempDir dir;
    PluginHost host;
};

struct KindCase {
    const char* name;
    const char* type;
    std::int32_t voltage_source;
};
HX_PRINTS_AS_NAME(KindCase)

class SourceKindTest : public Initialisation, public ::testing::WithParamInterface<KindCase> {};

// Follows a successful initialisation through to the record: the trace must show the four
// parameter lines and then the entries of the chosen kind, in that order and with nothing else
// between or after them.
TEST_P(SourceKindTest, LoadsTheTableAndDeclaresTheEntriesOfTheKind)
{
    const KindCase& c = GetParam();
    const std::string path = file(kTwoRows);
    EXPECT_EQ(initialize(path, c.type), 1);
    EXPECT_EQ(host.take_trace(), joined(kInitialisationParameters,
                                        c.voltage_source ? kVoltageEntries : kCurrentEntries));
    EXPECT_TRUE(host.instance.messages.empty());

    const InstanceRecord* record = host.registered();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(host.instance.user_data_size, kInstanceRecordSize);
    EXPECT_EQ(record->m_bVoltageSource, c.voltage_source);
    EXPECT_EQ(std::string(record->m_szFileName), resolved(path));
    ASSERT_NE(record->m_pMDXData, nullptr);
    ASSERT_EQ(record->m_pMDXData->m_nCount, 2u);
    // Index 1 is the second row, "50;10;0.5;", whose columns land in three separate arrays.
    EXPECT_EQ(record->m_pMDXData->m_pdFrequency[1], 50.0);
    EXPECT_EQ(record->m_pMDXData->m_pdAmplitude[1], 10.0);
    EXPECT_EQ(record->m_pMDXData->m_pdPhase[1], 0.5);
    EXPECT_EQ(Close_Harmonode(&host.instance), 1);
}

// The kind is matched without regard to letter case, so both spellings of a source must give the
// same flag and entries.
INSTANTIATE_TEST_SUITE_P(
    Initialisation, SourceKindTest,
    ::testing::Values(KindCase{"Voltage", kKindVoltage, 1}, KindCase{"VoltageLower", "v_src", 1},
                      KindCase{"VoltageUpper", "V_SRC", 1}, KindCase{"VoltageMixed", "v_SrC", 1},
                      KindCase{"Current", kKindCurrent, 0}, KindCase{"CurrentLower", "i_src", 0},
                      KindCase{"CurrentUpper", "I_SRC", 0}),
    CaseName());

// A pair of parameters that must be refused before any file is loaded.
struct InvalidCase {
    const char* name;
    std::optional<std::string> ch;  // "@" stands for a file that loads
    std::optional<std::string> type;
};
HX_PRINTS_AS_NAME(InvalidCase)

class InvalidCallTest : public Initialisation, public ::testing::WithParamInterface<InvalidCase> {};

// The file exists in every case, so a refusal comes from the parameters alone. The record is
// registered all the same, but holds neither name nor table.
TEST_P(InvalidCallTest, SendsOneMessageAndLeavesAnEmptyRecord)
{
    const InvalidCase& c = GetParam();
    const std::string path = file(kTwoRows);
    EXPECT_EQ(initialize(
                  c.ch == std::optional<std::string>("@") ? std::optional<std::string>(path) : c.ch,
                  c.type),
              0);
    EXPECT_EQ(host.take_trace(), joined(kInitialisationParameters, {kInvalidCall}));
    const InstanceRecord* record = host.registered();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(all_zero(record->m_szFileName, sizeof record->m_szFileName));
    EXPECT_EQ(record->m_pMDXData, nullptr);
    // Stays 1 even for File1000, which asks for the current source: a refused call does not store
    // the kind.
    EXPECT_EQ(record->m_bVoltageSource, 1);
}

// 260 characters is the shortest name refused for its length; the test below has 259 accepted. The
// kind must match as a whole, so blanks, prefixes and longer words are refused too.
INSTANTIATE_TEST_SUITE_P(
    Initialisation, InvalidCallTest,
    ::testing::Values(
        InvalidCase{"FileAbsent", std::nullopt, kKindVoltage},
        InvalidCase{"FileEmpty", "", kKindVoltage},
        InvalidCase{"File260", std::string(260, 'w'), kKindVoltage},
        InvalidCase{"File1000", std::string(1000, 'w'), kKindCurrent},
        InvalidCase{"KindAbsent", "@", std::nullopt}, InvalidCase{"KindEmpty", "@", ""},
        InvalidCase{"KindBlankBefore", "@", " V_Src"}, InvalidCase{"KindBlankAfter", "@", "V_Src "},
        InvalidCase{"KindWithoutUnderscore", "@", "VSrc"},
        InvalidCase{"CurrentWithoutUnderscore", "@", "ISRC"},
        InvalidCase{"KindPrefix", "@", "V_Sr"}, InvalidCase{"KindLonger", "@", "V_Srcc"},
        InvalidCase{"KindOther", "@", "R_Src"},
        InvalidCase{"BothAbsent", std::nullopt, std::nullopt}),
    CaseName());

// Builds a full name of exactly 259 characters, the longest accepted, and checks that the record
// keeps it uncut.
TEST_F(Initialisation, AcceptsANameOf259CharactersWhole)
{
    // Written only to learn how long the directory's name is, separator included.
    const std::string directory = file("", "probe");
    const std::size_t base = directory.size() - std::string("probe").size();
    // Keeps the unsigned subtraction below from wrapping. With a base of 40, for example, 215
    // letters and the 4 of ".mdx" bring the name to 259.
    ASSERT_LT(base + 4, 259u);
    const std::string path = file(kTwoRows, std::string(259 - base - 4, 'w') + ".mdx");
    ASSERT_EQ(path.size(), 259u);
    EXPECT_EQ(initialize(path, kKindVoltage), 1)
        << (host.instance.messages.empty() ? "" : host.instance.messages[0]);
    ASSERT_NE(host.registered(), nullptr);
    EXPECT_EQ(std::string(host.registered()->m_szFileName), resolved(path));
    EXPECT_EQ(Close_Harmonode(&host.instance), 1);
}

// The null block is still handed to SetUserData, but the initialisation ends there: the parameters
// are never fetched, so no message can arise from them.
TEST_F(Initialisation, WithoutMemoryFromTheHostRegistersNothingAndSaysNothing)
{
    host.instance.gives_memory = false;
    EXPECT_EQ(initialize(file(kTwoRows), kKindVoltage), 0);
    EXPECT_EQ(host.take_trace(), (Lines{"AllocateUserDataMemory 280", "SetUserData null 280"}));
    EXPECT_TRUE(host.instance.messages.empty());
    // Later callbacks find no record.
    EXPECT_EQ(Simulate_Harmonode(&host.instance), 0);
    EXPECT_EQ(Close_Harmonode(&host.instance), 0);
}

// A file that passes the parameter checks and then fails to load; `table_remains` tells whether
// the record still holds a table afterwards.
struct LoadFailureCase {
    const char* name;
    const char* text;  // null: no file at all
    bool table_remains;
};
HX_PRINTS_AS_NAME(LoadFailureCase)

class LoadFailureTest : public Initialisation,
                        public ::testing::WithParamInterface<LoadFailureCase> {};

// A failed load must stop before the matrix entries, and the caller must not add the invalid-call
// text to what the loader has already reported.
TEST_P(LoadFailureTest, DeclaresNoEntryAndAddsNoMessage)
{
    const LoadFailureCase& c = GetParam();
    const std::string path =
        c.text != nullptr ? file(c.text) : (dir.path() / "absent.mdx").string();
    EXPECT_EQ(initialize(path, kKindCurrent), 0);
    const Lines trace = host.take_trace();
    // Asserted, not expected, because the next lines read messages[0].
    ASSERT_EQ(host.instance.messages.size(), 1u) << "the loader's message alone";
    EXPECT_NE(host.instance.messages[0], kMessageInvalidCall);
    // rfind from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(host.instance.messages[0].rfind("Fourier: ", 0), 0u);
    EXPECT_TRUE(host.instance.symbolic_entries.empty());
    EXPECT_TRUE(host.instance.real_entries.empty());
    EXPECT_EQ(Lines(trace.begin(), trace.begin() + 4), kInitialisationParameters);

    InstanceRecord* record = host.registered();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_bVoltageSource, 0) << "the kind is chosen before the load";
    EXPECT_EQ(std::string(record->m_szFileName), resolved(path));
    EXPECT_EQ(record->m_pMDXData != nullptr, c.table_remains);
    // A record whose table is missing or incomplete does not run, and closes cleanly.
    if (!c.table_remains) {
        EXPECT_EQ(Simulate_Harmonode(&host.instance), 0);
        EXPECT_EQ(Validate_Harmonode(&host.instance), 0);
    }
    // A registered record closes with 1 whether or not it holds a table; the 0 above belongs to an
    // instance with no record.
    EXPECT_EQ(Close_Harmonode(&host.instance), 1);
    // The record outlives the close, which clears its table pointer.
    EXPECT_EQ(record->m_pMDXData, nullptr);
}

// RowMissing is the case where a table stays: LEN promises two rows, the data ends after one, and
// the table remains in the record until the close.
INSTANTIATE_TEST_SUITE_P(Initialisation, LoadFailureTest,
                         ::testing::Values(LoadFailureCase{"NoFile", nullptr, false},
                                           LoadFailureCase{"NoData", "LEN:=0\n", false},
                                           LoadFailureCase{"RowMissing", kOneRowMissing, true}),
                         CaseName());

// Rejections by the host neither shorten the trace nor change the result: all eight entries are
// still sent and the call returns 1.
TEST_F(Initialisation, DeclaresEveryEntryAlsoWhenTheHostRejectsThem)
{
    host.instance.rejected = {"SetSymbolicGSEntry", "SetRealGSEntry", "SetUserData"};
    EXPECT_EQ(initialize(file(kTwoRows), kKindVoltage), 1);
    EXPECT_EQ(host.take_trace(), joined(kInitialisationParameters, kVoltageEntries));
    EXPECT_EQ(Close_Harmonode(&host.instance), 1);
}

TEST_F(Initialisation, AgainWithoutCloseLeavesTheEarlierTableToItsRecord)
{
    const std::string path = file(kTwoRows);
    ASSERT_EQ(initialize(path, kKindVoltage), 1);
    // Kept here because registered() gives the newer record after the second initialisation.
    InstanceRecord* earlier = host.registered();
    CMDXData* earlier_table = earlier->m_pMDXData;

    ASSERT_EQ(initialize(path, kKindCurrent), 1);
    InstanceRecord* later = host.registered();
    ASSERT_NE(later, earlier) << "a new block from the host";
    EXPECT_EQ(earlier->m_pMDXData, earlier_table) << "the earlier record is not touched";
    EXPECT_EQ(later->m_bVoltageSource, 0);
    // Reaches the later record only, as that is the one the instance now holds.
    EXPECT_EQ(Close_Harmonode(&host.instance), 1);
    // The host never closes the earlier record again; the table it holds is released here
    // so that leak checkers see a clean run.
    ReleaseTable(*earlier);
}

// Stores an initialised record, then restores it over itself, so that the restore meets a table
// already in place.
TEST_F(Initialisation, ThenRestoreReleasesTheLoadedTable)
{
    ASSERT_EQ(initialize(file(kTwoRows), kKindVoltage), 1);
    InstanceRecord* record = host.registered();
    CMemoryArchiveStream stream;
    {
        // The inner block ends the storing archive before the stream's bytes are read for the
        // replay.
        CArchive archive(stream, CArchive::store);
        ASSERT_EQ(Serialize_Harmonode(archive, &host.instance), 1);
    }
    // The replay stream and its archive are made before the blocks are counted, so their own
    // memory cannot disturb the comparison.
    CMemoryArchiveStream replay(stream.Bytes());
    CArchive archive(replay, CArchive::load);
    // The loaded table was made for this record, so restoring over it releases it: a table
    // of the same size takes its place, and the blocks alive stay as many.
    const std::size_t live_before = CountLiveAllocations();
    ASSERT_EQ(Serialize_Harmonode(archive, &host.instance), 1);
    EXPECT_EQ(CountLiveAllocations(), live_before);
    ASSERT_NE(record->m_pMDXData, nullptr);
    EXPECT_EQ(record->m_pMDXData->m_nCount, 2u);
    EXPECT_EQ(record->m_bVoltageSource, 1);
    EXPECT_EQ(Close_Harmonode(&host.instance), 1);
}

}  // namespace
