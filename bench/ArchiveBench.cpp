// BM_ArchiveStore / BM_ArchiveLoad: the archive record of an N-row table, written to and
// read from a memory buffer sized once before timing.
#include "bench/BenchArgs.h"
#include "bench/BenchRows.h"
#include "host/HarmonodeModel.h"
#include "mdx/MDXData.h"
#include "platform/Archive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A host's buffer for one record: writes fill it from the start, reads take from the
// start; rewind() makes it ready for the next store or load without reallocating.
class RecordBuffer final : public CArchiveStream {
public:
    explicit RecordBuffer(std::size_t capacity) : bytes_(capacity) {}
    std::size_t Write(const void* pData, std::size_t nBytes) override
    {
        const std::size_t taken =
            nBytes < bytes_.size() - position_ ? nBytes : bytes_.size() - position_;
        std::memcpy(bytes_.data() + position_, pData, taken);
        position_ += taken;
        return taken;
    }
    std::size_t Read(void* pData, std::size_t nBytes) override
    {
        // The same bounds as writing: the buffer holds exactly one record.
        const std::size_t taken =
            nBytes < bytes_.size() - position_ ? nBytes : bytes_.size() - position_;
        std::memcpy(pData, bytes_.data() + position_, taken);
        position_ += taken;
        return taken;
    }
    void rewind() { position_ = 0; }

private:
    std::vector<unsigned char> bytes_;
    std::size_t position_ = 0;
};

std::size_t record_size(std::uint32_t row_count)
{
    return static_cast<std::size_t>(RecordBytes(row_count));
}

void fill_table(CMDXData& table, const BenchRows& rows)
{
    const auto row_count = static_cast<std::uint32_t>(rows.frequency.size());
    table.Allocate(row_count);
    for (std::uint32_t i = 0; i < row_count; ++i) {
        table.m_pdFrequency[i] = rows.frequency[i];
        table.m_pdAmplitude[i] = rows.amplitude[i];
        table.m_pdPhase[i] = rows.phase[i];
    }
}

void BM_ArchiveStore(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    CMDXData table;
    fill_table(table, make_bench_rows(row_count));
    RecordBuffer buffer(record_size(row_count));
    for (auto _ : state) {
        buffer.rewind();
        CArchive archive(buffer, CArchive::store);
        table.Serialize(archive);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record_size(row_count)));
}
BENCHMARK(BM_ArchiveStore)->Apply(file_rows)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ArchiveLoad(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    RecordBuffer buffer(record_size(row_count));
    {
        CMDXData table;
        fill_table(table, make_bench_rows(row_count));
        CArchive archive(buffer, CArchive::store);
        table.Serialize(archive);
    }
    for (auto _ : state) {
        buffer.rewind();
        CArchive archive(buffer, CArchive::load);
        CMDXData table;
        table.Serialize(archive);
        benchmark::DoNotOptimize(table.m_pdPhase);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record_size(row_count)));
}
BENCHMARK(BM_ArchiveLoad)->Apply(file_rows)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
