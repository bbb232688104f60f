// fuzz_archive: the input is an archive holding one table's record.
//
// A fresh table loads from it. Either the load completes, and storing the table again
// gives back exactly the bytes the load consumed (20 + 24 per row); or the archive's
// end-of-data error passes out, after every byte was consumed, or the out-of-memory error
// for a row count whose arrays exceed the allocation limit, which leaves the table empty.
// In every case the table is then destroyed (AddressSanitizer checks the release).
#include "fuzz/FuzzSupport.h"
#include "mdx/MDXData.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<std::uint8_t> store(CMDXData& table)
{
    CMemoryArchiveStream stream;
    CArchive archive(stream, CArchive::store);
    table.Serialize(archive);
    return stream.Bytes();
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
        FUZZ_EXPECT(size < 20u + 24u * static_cast<std::size_t>(table->m_nCount));
        return 0;
    } catch (const CMemoryException&) {
        FUZZ_EXPECT(table->m_nCount == 0);
        FUZZ_EXPECT(table->m_pdFrequency == nullptr && table->m_pdAmplitude == nullptr &&
                    table->m_pdPhase == nullptr);
        FUZZ_EXPECT(stream.Position() == 4);
        return 0;
    }

    const std::size_t consumed = stream.Position();
    FUZZ_EXPECT(consumed == 20u + 24u * static_cast<std::size_t>(table->m_nCount));
    const std::vector<std::uint8_t> stored = store(*table);
    FUZZ_EXPECT(stored.size() == consumed);
    FUZZ_EXPECT(std::memcmp(stored.data(), data, consumed) == 0);
    return 0;
}
