// Save and restore of an instance's table through the host's archive.
#include "host/HarmonodeModel.h"
#include "platform/Allocation.h"
#include "platform/Archive.h"
#include "plugin/Exports.h"
#include "tests/plugin/PluginHost.h"
#include "tests/support/Bits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Every field of two tables, bit for bit.
void expect_same_table(const CMDXData& actual, const CMDXData& expected)
{
    // Stops on unequal counts, because the loop below indexes the arrays of both tables up to the
    // expected count.
    ASSERT_EQ(actual.m_nCount, expected.m_nCount);
    // Bits are compared because a NaN never equals itself and -0.0 equals 0.0 under the ordinary
    // comparison.
    EXPECT_EQ(bits(actual.m_dAccepted), bits(expected.m_dAccepted));
    EXPECT_EQ(bits(actual.m_dValue), bits(expected.m_dValue));
    for (std::uint32_t i = 0; i < expected.m_nCount; ++i) {
        EXPECT_EQ(bits(actual.m_pdFrequency[i]), bits(expected.m_pdFrequency[i])) << "row " << i;
        EXPECT_EQ(bits(actual.m_pdAmplitude[i]), bits(expected.m_pdAmplitude[i])) << "row " << i;
        EXPECT_EQ(bits(actual.m_pdPhase[i]), bits(expected.m_pdPhase[i])) << "row " << i;
    }
}

// The bytes are returned by value, since the stream ends with this function. The stream is
// declared before the archive that uses it, so it is destroyed after it.
std::vector<std::uint8_t> store(PluginHost& host)
{
    CMemoryArchiveStream stream;
    CArchive archive(stream, CArchive::store);
    EXPECT_EQ(Serialize_Harmonode(archive, &host.instance), 1);
    return stream.Bytes();
}

// The archive record of a table of these rows, as an instance stores it.
std::vector<std::uint8_t> stored(const std::vector<Row>& rows)
{
    PluginHost saving;
    saving.give_record(rows);
    return store(saving);
}

// Takes its own copy of the bytes, which the stream then takes over, so callers can use theirs
// again. The result and any exception go to the caller unchecked, because some tests expect a
// failure.
std::int32_t load(PluginHost& host, std::vector<std::uint8_t> bytes)
{
    CMemoryArchiveStream stream(std::move(bytes));
    CArchive archive(stream, CArchive::load);
    return Serialize_Harmonode(archive, &host.instance);
}

// The accepted and current values are separate from the rows because the test writes them into the
// table itself, after it is built.
struct RoundTripCase {
    const char* name;
    std::vector<Row> rows;
    double accepted;
    double value;
};
HX_PRINTS_AS_NAME(RoundTripCase)

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, ReproducesEveryFieldBitForBit)
{
    const RoundTripCase& c = GetParam();
    PluginHost saving;
    InstanceRecord& saved = saving.give_record(c.rows);
    saved.m_pMDXData->m_dAccepted = c.accepted;
    saved.m_pMDXData->m_dValue = c.value;
    const std::vector<std::uint8_t> bytes = store(saving);
    // 20 bytes hold the count and the two single values, and each row adds three doubles, 24
    // bytes.
    EXPECT_EQ(bytes.size(), RecordBytes(c.rows.size()));
    // Storing asks the host for the record only; the file parameter is not read.
    EXPECT_EQ(saving.take_trace(), Lines{"GetUserData ptr"});

    PluginHost loading;
    // The saved record has source kind 1 and this one 0, while the kind parameter below says
    // voltage. If either the archive or the parameter were used, the 0 checked at the end would
    // change.
    InstanceRecord& restored = loading.give_record_without_table(0);
    loading.instance.parameters[kParameterFile] = "c:\\data\\wave.mdx";
    loading.instance.parameters[kParameterKind] = kKindVoltage;
    EXPECT_EQ(load(loading, bytes), 1);
    // The file name is not taken from the archive; the restore asks the host for it again.
    EXPECT_EQ(loading.take_trace(), (Lines{"GetUserData ptr", "GetValNode_ncFile \"CH\""}));
    ASSERT_NE(restored.m_pMDXData, nullptr);
    expect_same_table(*restored.m_pMDXData, *saved.m_pMDXData);
    EXPECT_STREQ(restored.m_szFileName, "c:\\data\\wave.mdx");
    EXPECT_EQ(restored.m_bVoltageSource, 0) << "the source kind is not restored";
    EXPECT_TRUE(loading.instance.messages.empty());
}

const double kInf = std::numeric_limits<double>::infinity();

// The unusual rows hold infinities, negative zero, NaN bit patterns and the smallest subnormal.
// They pass only if the values are copied without arithmetic, range checks or sorting.
INSTANTIATE_TEST_SUITE_P(StateArchive, RoundTripTest,
                         ::testing::Values(RoundTripCase{"Empty", {}, 1.25, -3.5},
                                           RoundTripCase{"OneRow", {{50.0, 1.0, 0.0}}, 0.0, 0.0},
                                           RoundTripCase{"Unusual",
                                                         {{-0.0, kInf, -kInf},
                                                          {from_bits(0x7FF8000000000123u),
                                                           from_bits(0xFFF0000000000001u), 5e-324},
                                                          {1e300, -1e-300, 3.0}},
                                                         from_bits(0x7FF4000000000000u),
                                                         -0.0}),
                         CaseName());

TEST(StateArchive, RestoredTableRunsAndClosesLikeALoadedOne)
{
    const std::vector<std::uint8_t> bytes = stored({{0.0, 2.0, 0.0}});

    PluginHost loading;
    loading.give_record_without_table();
    ASSERT_EQ(load(loading, bytes), 1);
    EXPECT_EQ(Simulate_Harmonode(&loading.instance), 1);
    // The restored row gives 2 at any time, and the right side kept under 2 receives its negation.
    // `at` throws if the step wrote no such entry.
    EXPECT_EQ(loading.instance.right_sides.at(2), -2.0);
    EXPECT_EQ(Close_Harmonode(&loading.instance), 1);
    EXPECT_EQ(loading.record.m_pMDXData, nullptr);
}

// What one call of the callback finds, and what it must leave alone.
struct RefusedCase {
    const char* name;
    bool has_record;
    // Left unset where the size is not what the case is about; otherwise it is the size the host
    // claims for a block whose real size is 280 bytes.
    std::optional<std::uint32_t> reported_size;
    bool has_table;
    CArchive::Mode mode;
};
HX_PRINTS_AS_NAME(RefusedCase)

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, ReturnsZeroAndTouchesNeitherArchiveNorRecord)
{
    const RefusedCase& c = GetParam();
    PluginHost host;
    // Without a record nothing is registered as user data, and the host's own record stays zeroed
    // with a null table.
    if (c.has_record) {
        host.give_record({{50.0, 1.0, 0.0}});
        std::strcpy(host.record.m_szFileName, "kept.mdx");
        if (!c.has_table) ReleaseTable(host.record);
    }
    host.instance.reported_size = c.reported_size;
    // Differs from the name in the record, so a refused call that refreshed the name would show.
    host.instance.parameters[kParameterFile] = "other.mdx";
    // Read after the setup, so it is null in the cases that have no table.
    CMDXData* const table_before = host.record.m_pMDXData;

    // A loading archive holding a valid record of one row, or an empty storing one.
    CMemoryArchiveStream stream(c.mode == CArchive::load
                                    ? std::vector<std::uint8_t>(RecordBytes(1), 0)
                                    : std::vector<std::uint8_t>{});
    CArchive archive(stream, c.mode);
    EXPECT_EQ(Serialize_Harmonode(archive, &host.instance), 0);
    // The archive belongs to the host: a refusal must neither move its position nor, when storing,
    // add bytes to it.
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(stream.Bytes().size(), c.mode == CArchive::load ? RecordBytes(1) : 0u);
    EXPECT_EQ(host.record.m_pMDXData, table_before);
    EXPECT_EQ(host.take_trace(), Lines{"GetUserData ptr"});
    if (c.has_record) {
        EXPECT_STREQ(host.record.m_szFileName, "kept.mdx");
    }
    EXPECT_TRUE(host.instance.messages.empty());
}

// The size must be exactly 280. One byte less, one byte more and twice the size are all refused,
// in whichever direction they are tried. Loading into a record without a table is not listed,
// because that is an ordinary restore.
INSTANTIATE_TEST_SUITE_P(
    StateArchive, RefusedTest,
    ::testing::Values(RefusedCase{"StoreWithoutRecord", false, std::nullopt, false,
                                  CArchive::store},
                      RefusedCase{"LoadWithoutRecord", false, std::nullopt, false, CArchive::load},
                      RefusedCase{"StoreSize279", true, 279u, true, CArchive::store},
                      RefusedCase{"StoreSize281", true, 281u, true, CArchive::store},
                      RefusedCase{"StoreSize0", true, 0u, true, CArchive::store},
                      RefusedCase{"LoadSize279", true, 279u, true, CArchive::load},
                      RefusedCase{"LoadSize560", true, 560u, true, CArchive::load},
                      RefusedCase{"StoreWithoutTable", true, std::nullopt, false, CArchive::store}),
    CaseName());

// An absent `file` means that the host has no value for the parameter.
struct FileNameCase {
    const char* name;
    std::optional<std::string> file;
    std::string expected;
};
HX_PRINTS_AS_NAME(FileNameCase)

class RestoredFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(RestoredFileNameTest, ComesFromTheFileParameterWhenItFits)
{
    const FileNameCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = stored({{50.0, 1.0, 0.0}});

    PluginHost loading;
    loading.give_record_without_table();
    // A name left from before makes the empty results meaningful: the restore must clear it, not
    // just skip the copy.
    std::strcpy(loading.record.m_szFileName, "earlier.mdx");
    loading.instance.parameters[kParameterFile] = c.file;
    // An absent or too long name does not fail the restore; the table is loaded all the same.
    EXPECT_EQ(load(loading, bytes), 1);
    EXPECT_EQ(std::string(loading.record.m_szFileName), c.expected);
}

// 259 characters and the terminator take 260 bytes, the longest name that is kept. One more
// character gives an empty name, not a shortened one.
INSTANTIATE_TEST_SUITE_P(
    StateArchive, RestoredFileNameTest,
    ::testing::Values(FileNameCase{"Short", "wave.mdx", "wave.mdx"},
                      FileNameCase{"Chars259", std::string(259, 'w'), std::string(259, 'w')},
                      FileNameCase{"Chars260", std::string(260, 'w'), ""},
                      FileNameCase{"Chars1000", std::string(1000, 'w'), ""},
                      FileNameCase{"Empty", "", ""}, FileNameCase{"Absent", std::nullopt, ""}),
    CaseName());

// A record of two rows, cut after this many bytes.
class BrokenArchiveTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BrokenArchiveTest, PassesTheArchiveErrorAndLeavesThePartForClose)
{
    std::vector<std::uint8_t> bytes = stored({{50.0, 1.0, 0.0}, {150.0, 0.5, 1.0}});
    // Two rows take 2 * 24 = 48 bytes after the 20 bytes for the count and the two single values.
    // The cut positions below depend on this total.
    ASSERT_EQ(bytes.size(), 68u);
    bytes.resize(GetParam());

    PluginHost loading;
    loading.give_record_without_table();
    std::strcpy(loading.record.m_szFileName, "earlier.mdx");
    loading.instance.parameters[kParameterFile] = "wave.mdx";
    // Written as a try block because the cause inside the exception is checked as well as its
    // type.
    try {
        load(loading, bytes);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::endOfFile);
    }
    // This holds even for a cut after 0 bytes, so the table is attached to the record before the
    // first byte is read. The close below can then release whatever was reached.
    ASSERT_NE(loading.record.m_pMDXData, nullptr) << "the part read stays with the record";
    EXPECT_STREQ(loading.record.m_szFileName, "earlier.mdx")
        << "the name is refreshed only after a complete read";
    EXPECT_TRUE(loading.instance.messages.empty());
    EXPECT_EQ(Close_Harmonode(&loading.instance), 1);
    EXPECT_EQ(loading.record.m_pMDXData, nullptr);
}

// The cuts follow the field sizes: 4 for the count, 4 + 16 = 20 with the two single values, 20 +
// 24 = 44 with three row values. Most of these are tried exactly and one byte short, and 67 lacks
// just the last byte.
INSTANTIATE_TEST_SUITE_P(StateArchive, BrokenArchiveTest,
                         ::testing::Values(0, 3, 4, 11, 19, 20, 43, 44, 67),
                         [](const ::testing::TestParamInfo<std::size_t>& param_info) {
                             return "CutAfter" + std::to_string(param_info.param) + "Bytes";
                         });

TEST(StateArchive, StoringIntoARefusingStreamPassesTheWriteError)
{
    // Reports zero bytes moved for each request, which the archive turns into an exception on its
    // first write.
    struct RefusingStream : CArchiveStream {
        std::size_t Write(const void*, std::size_t) override { return 0; }
        std::size_t Read(void*, std::size_t) override { return 0; }
    } stream;
    PluginHost host;
    host.give_record({{50.0, 1.0, 0.0}});
    CArchive archive(stream, CArchive::store);
    // The callback lets the exception through to the host and does not turn it into a return
    // value.
    EXPECT_THROW(Serialize_Harmonode(archive, &host.instance), CArchiveException);
    // A failed store leaves the table attached, so the instance can go on and the host's
    // destructor still releases it.
    EXPECT_NE(host.record.m_pMDXData, nullptr);
}

// Refuses every zeroed allocation of exactly this many bytes.
std::size_t g_refused_size = 0;
bool refuse_size(std::size_t bytes)
{
    // True lets the allocation go ahead. The size sits in a global because a plain function cannot
    // carry it.
    return bytes != g_refused_size;
}

struct NoMemoryCase {
    const char* name;
    std::size_t refused_size;
    // Whether the record refers to a table after the failed restore.
    bool table_remains;
};
HX_PRINTS_AS_NAME(NoMemoryCase)

class RestoreWithoutMemoryTest : public ::testing::TestWithParam<NoMemoryCase> {};

TEST_P(RestoreWithoutMemoryTest, PassesTheOutOfMemoryError)
{
    const NoMemoryCase& c = GetParam();
    // The bytes and the record are made before the hook is set, because building a table asks for
    // the very sizes that are about to be refused.
    const std::vector<std::uint8_t> bytes = stored({{50.0, 1.0, 0.0}, {150.0, 0.5, 1.0}});

    PluginHost loading;
    loading.give_record_without_table();
    g_refused_size = c.refused_size;
    const AllocationHook previous = SetAllocationHook(&refuse_size);
    // A failed expectation does not leave the test here, so the hook is put back in either case
    // and later tests can allocate again.
    EXPECT_THROW(load(loading, bytes), CMemoryException);
    SetAllocationHook(previous);
    // With the object refused there is nothing to attach. With the rows refused the object is
    // already attached, and its count must still be 0 so that nobody walks arrays that do not
    // exist.
    EXPECT_EQ(loading.record.m_pMDXData != nullptr, c.table_remains);
    if (c.table_remains) {
        EXPECT_EQ(loading.record.m_pMDXData->m_nCount, 0u) << "left empty";
    }
    EXPECT_EQ(Close_Harmonode(&loading.instance), 1);
}

// The first case refuses the table object itself, the second an array of two doubles, 16 bytes,
// for the two stored rows.
INSTANTIATE_TEST_SUITE_P(StateArchive, RestoreWithoutMemoryTest,
                         ::testing::Values(NoMemoryCase{"NoTable", sizeof(CMDXData), false},
                                           NoMemoryCase{"NoRows", 2 * sizeof(double), true}),
                         CaseName());

// Blocks of the class library's allocator that one table of at least one row holds: the
// object and its three arrays.
constexpr std::size_t kBlocksOfATable = 4;

// What a restore may find in the instance's block, some of it the host's own doing. The
// instance restored is `host`; `original` is another instance whose block the host copied.
struct RestoreScene {
    // Fills the memory with a known byte so that a single write into it can be found afterwards.
    RestoreScene() { foreign_object.fill(kForeignByte); }

    // A block of 280 bytes in the host's hands, registered as the instance's user data.
    InstanceRecord& hand_over(const InstanceRecord& bytes)
    {
        // Copies the raw bytes, table pointer included, as a host would. Two blocks may then refer
        // to one table, but the copy does not make this block its owner.
        std::memcpy(&host.record, &bytes, sizeof bytes);
        host.instance.user_data = &host.record;
        host.instance.user_data_size = kInstanceRecordSize;
        return host.record;
    }

    static constexpr unsigned char kForeignByte = 0x5A;
    PluginHost host;
    PluginHost original;
    // A table the host made itself, never attached by the library.
    std::unique_ptr<CMDXData> hosts_table;
    // Memory of the host's that a table reference may point at.
    alignas(CMDXData) std::array<unsigned char, 64> foreign_object{};
};

struct PriorTableCase {
    const char* name;
    // A plain function pointer, which only lambdas without captures convert to. Whatever must
    // outlive the preparation has to be kept in the scene.
    void (*prepare)(RestoreScene& scene);
    bool releases;  // whether the restore releases the table the block refers to
};
HX_PRINTS_AS_NAME(PriorTableCase)

class PriorTableTest : public ::testing::TestWithParam<PriorTableCase> {};

// A table reference in the block is followed only when the library attached that table to
// this very block; run under AddressSanitizer, any other read of it would be reported.
TEST_P(PriorTableTest, ReleasesOnlyTheRecordsOwnTableAndNeverFollowsAnyOther)
{
    const PriorTableCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = stored({{50.0, 1.0, 0.0}});
    RestoreScene scene;
    c.prepare(scene);
    // An ASSERT inside the lambda leaves only the lambda, so its failure has to be picked up here.
    ASSERT_FALSE(HasFatalFailure()) << "the scene could not be set up";
    scene.host.instance.parameters[kParameterFile] = "wave.mdx";

    // Counted after the scene is set up, so the difference below comes from the restore alone.
    const std::size_t live_before = CountLiveAllocations();
    ASSERT_EQ(load(scene.host, bytes), 1);
    // A restore always adds the four blocks of its new table. Releasing the old one takes four
    // away, so the count stays level for an own table and rises by 4 otherwise.
    EXPECT_EQ(CountLiveAllocations(),
              live_before + kBlocksOfATable - (c.releases ? kBlocksOfATable : 0))
        << "the restored table, less the table released";

    ASSERT_NE(scene.host.record.m_pMDXData, nullptr);
    EXPECT_EQ(scene.host.record.m_pMDXData->m_nCount, 1u);
    EXPECT_EQ(scene.host.record.m_pMDXData->m_pdFrequency[0], 50.0);
    EXPECT_STREQ(scene.host.record.m_szFileName, "wave.mdx");
    for (const unsigned char byte : scene.foreign_object) {
        ASSERT_EQ(byte, RestoreScene::kForeignByte) << "the host's memory is not touched";
    }
    // Set only in the case where the host made a table itself. Its count and an amplitude of its
    // second row show that it was neither released nor overwritten.
    if (scene.hosts_table) {
        ASSERT_EQ(scene.hosts_table->m_nCount, 2u) << "the host's table stays the host's";
        EXPECT_EQ(scene.hosts_table->m_pdAmplitude[1], 2.0);
    }
    EXPECT_TRUE(scene.host.instance.messages.empty());
    EXPECT_EQ(Close_Harmonode(&scene.host.instance), 1);
}

INSTANTIATE_TEST_SUITE_P(
    StateArchive, PriorTableTest,
    ::testing::Values(
        PriorTableCase{"OwnTable",
                       [](RestoreScene& scene) {
                           // The table was attached to this very block, so the restore has to
                           // release it or it would leak.
                           scene.host.give_record({{1.0, 1.0, 0.0}});
                       },
                       true},
        PriorTableCase{"OwnTableOfAnEarlierRestore",
                       [](RestoreScene& scene) {
                           scene.host.give_record_without_table();
                           // The first restore attaches its table to the block, so the restore
                           // under test must treat that one as the record's own.
                           ASSERT_EQ(load(scene.host, stored({{2.0, 1.0, 0.0}})), 1);
                       },
                       true},
        // The host copied another instance's block, then closed that instance.
        PriorTableCase{"CopiedBlockOfAClosedInstance",
                       [](RestoreScene& scene) {
                           // The copy has to come before the close. Closing clears the original's
                           // pointer, and a later copy would hold null where this case needs a
                           // pointer to released memory.
                           scene.hand_over(scene.original.give_record({{1.0, 1.0, 0.0}}));
                           ASSERT_EQ(Close_Harmonode(&scene.original.instance), 1);
                       },
                       false},
        // The block still refers to the table its own close released.
        PriorTableCase{
            "StalePointerAfterClose",
            [](RestoreScene& scene) {
                // The pointer is saved first because the close sets the field to null; writing it
                // back makes the block refer to freed memory again.
                CMDXData* released = scene.host.give_record({{1.0, 1.0, 0.0}}).m_pMDXData;
                ASSERT_EQ(Close_Harmonode(&scene.host.instance), 1);
                scene.host.record.m_pMDXData = released;
            },
            false},
        // Bytes nobody set: an address no process can read, and an arbitrary check word.
        PriorTableCase{"GarbageInTheBlock",
                       [](RestoreScene& scene) {
                           InstanceRecord garbage;
                           // Fills the pointer as well as all other fields, so nothing in the
                           // block can be relied on.
                           std::memset(&garbage, 0xA5, sizeof garbage);
                           scene.hand_over(garbage);
                       },
                       false},
        PriorTableCase{"PointerIntoTheHostsMemory",
                       [](RestoreScene& scene) {
                           scene.host.give_record_without_table();
                           // This address is readable and suitably aligned, so following it need
                           // not crash. A release or a write would show in the block count or in
                           // the fill bytes.
                           scene.host.record.m_pMDXData =
                               reinterpret_cast<CMDXData*>(scene.foreign_object.data());
                       },
                       false},
        PriorTableCase{"TableTheLibraryNeverAttached",
                       [](RestoreScene& scene) {
                           scene.host.give_record_without_table();
                           scene.hosts_table = make_table({{1.0, 1.0, 0.0}, {3.0, 2.0, 0.0}});
                           // A real, live table, so its contents cannot give it away; only the
                           // missing attachment does. The scene still owns it, and a release by
                           // the library would free it twice.
                           scene.host.record.m_pMDXData = scene.hosts_table.get();
                       },
                       false},
        PriorTableCase{"NoTable",
                       [](RestoreScene& scene) { scene.host.give_record_without_table(); }, false}),
    CaseName());

TEST(StateArchive, RestoreLeavesATableOfACopiedBlockAlone)
{
    PluginHost original;
    InstanceRecord& record = original.give_record({{50.0, 1.0, 0.0}, {0.0, 2.0, 0.0}});
    const std::vector<std::uint8_t> bytes = store(original);

    // A host that copied the original's block into another instance.
    PluginHost copy;
    // Copies everything the library keeps in the block, so only the block's address tells the copy
    // from the original.
    std::memcpy(&copy.record, &record, sizeof record);
    copy.instance.user_data = &copy.record;
    copy.instance.user_data_size = kInstanceRecordSize;
    // Confirms the starting point: both blocks refer to one table.
    ASSERT_EQ(copy.record.m_pMDXData, record.m_pMDXData);

    ASSERT_EQ(load(copy, bytes), 1);
    // The original's table is still alive, so its address cannot have been used again; a different
    // pointer proves that a new table was made.
    ASSERT_NE(copy.record.m_pMDXData, record.m_pMDXData) << "the copy holds a table of its own";
    // The original's table is intact and still the original's to close.
    ASSERT_EQ(record.m_pMDXData->m_nCount, 2u);
    // Reads the second row as it was first given, which a restore writing into the shared table
    // would have lost.
    EXPECT_EQ(record.m_pMDXData->m_pdAmplitude[1], 2.0);
    EXPECT_EQ(Simulate_Harmonode(&original.instance), 1);
    // Both instances can be closed because each now holds its own table, and each table is
    // released once.
    EXPECT_EQ(Close_Harmonode(&original.instance), 1);
    EXPECT_EQ(Close_Harmonode(&copy.instance), 1);
}

}  // namespace
