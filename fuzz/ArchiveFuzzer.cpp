// fuzz_archive: the input is an archive holding one table's record.
//
// A fresh table loads from it. Either the load completes, and storing the table again
// gives back exactly the bytes the load consumed (20 + 24 per row); or the archive's
// end-of-data error passes out, after every byte was consumed, or the out-of-memory error
// for a row count whose arrays exceed the allocation limit, which leaves the table empty.
// In every case the table is then destroyed (AddressSanitizer checks the release).
//
// The same archive then takes the road of a restored instance through the plug-in's
// callbacks: the save and restore callback loads it into the instance's record (1, or the
// same error passes out to the host), a restored instance stores exactly the same bytes
// again and runs two time points without a message, and the close callback releases
// whatever table the record holds, a partly read one included.
#include "fuzz/FuzzSupport.h"
#include "host/HarmonodeModel.h"
#include "hosts/recording/RecordingHost.h"
#include "mdx/MDXData.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "plugin/Exports.h"
#include "plugin/InstanceRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using recording::RecordingInstance;
using recording::Trace;

namespace {

std::vector<std::uint8_t> store(CMDXData& table)
{
    CMemoryArchiveStream stream;
    CArchive archive(stream, CArchive::store);
    table.Serialize(archive);
    return stream.Bytes();
}

std::vector<std::uint8_t> store_instance(CModUser& instance)
{
    CMemoryArchiveStream stream;
    CArchive archive(stream, CArchive::store);
    FUZZ_EXPECT(Serialize_Harmonode(archive, &instance) == 1);
    return stream.Bytes();
}

// complete: the table load consumed a whole record, `consumed` bytes.
void restore_instance(const std::uint8_t* data, std::size_t size, bool complete,
                      std::size_t consumed)
{
    Trace trace;
    trace.set_on(false);
    RecordingInstance instance(trace);
    instance.parameters[kParameterFile] = std::string("restored.mdx");
    InstanceRecord record = {};
    record.m_bVoltageSource = 1;
    instance.user_data = &record;
    instance.user_data_size = kInstanceRecordSize;

    CMemoryArchiveStream stream(std::vector<std::uint8_t>(data, data + size));
    bool restored = false;
    try {
        CArchive archive(stream, CArchive::load);
        restored = Serialize_Harmonode(archive, &instance) == 1;
        FUZZ_EXPECT(restored);
    } catch (const CArchiveException&) {
        FUZZ_EXPECT(!complete);
    } catch (const CMemoryException&) {
        FUZZ_EXPECT(!complete);
    }
    if (restored) {
        FUZZ_EXPECT(complete && stream.Position() == consumed);
        const std::vector<std::uint8_t> stored = store_instance(instance);
        FUZZ_EXPECT(stored.size() == consumed && std::memcmp(stored.data(), data, consumed) == 0);
        for (const double time : {0.0, 0.0125}) {
            instance.time = time;
            FUZZ_EXPECT(Simulate_Harmonode(&instance) == 1);
            FUZZ_EXPECT(Validate_Harmonode(&instance) == 1);
        }
        FUZZ_EXPECT(instance.messages.empty());
    }
    Close_Harmonode(&instance);
    FUZZ_EXPECT(record.m_pMDXData == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    limit_allocations();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMemoryArchiveStream stream(std::vector<std::uint8_t>(data, data + size));
    auto table = std::make_unique<CMDXData>();
    try {
        CArchive archive(stream, CArchive::load);
        table->Serialize(archive);
    } catch (const CArchiveException& error) {
        FUZZ_EXPECT(error.m_cause == CArchiveException::endOfFile);
        FUZZ_EXPECT(stream.Position() == size);
        FUZZ_EXPECT(size < RecordBytes(table->m_nCount));
        table.reset();
        restore_instance(data, size, false, 0);
        return 0;
    } catch (const CMemoryException&) {
        FUZZ_EXPECT(table->m_nCount == 0);
        FUZZ_EXPECT(table->m_pdFrequency == nullptr && table->m_pdAmplitude == nullptr &&
                    table->m_pdPhase == nullptr);
        FUZZ_EXPECT(stream.Position() == 4);
        table.reset();
        restore_instance(data, size, false, 0);
        return 0;
    }

    const std::size_t consumed = stream.Position();
    FUZZ_EXPECT(consumed == RecordBytes(table->m_nCount));
    const std::vector<std::uint8_t> stored = store(*table);
    FUZZ_EXPECT(stored.size() == consumed);
    FUZZ_EXPECT(std::memcmp(stored.data(), data, consumed) == 0);
    table.reset();
    restore_instance(data, size, true, consumed);
    return 0;
}
