// fuzz_mdx_check: the checker of harmonode-mdx against the library's loader. The input is
// an MDX file (wave.mdx, named bare and found in the host directory); LoadMDXFile loads it
// through the recording host and check_mdx_file reads it.
//
// Oracle, on every input: the checker says the library refuses the file exactly when the
// load returns 0, and then predicts the one message the load sent, word for word (both
// read under the same allocation ceiling, so a refusal for want of memory is predicted
// too); and wherever the checker reports no error, its rows equal the table's bit for
// bit, row for row.
#include "fuzz/FuzzSupport.h"
#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/recording/RecordingHost.h"
#include "mdx/MDXData.h"
#include "plugin/MDXLoading.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using mdxfiles::check_mdx_file;
using mdxfiles::CheckOptions;
using mdxfiles::kKeepAllRows;
using mdxfiles::MdxCheckResult;
using recording::RecordingInstance;
using recording::Trace;

namespace {

namespace fs = std::filesystem;

std::string g_directory;

void remove_directory()
{
    fs::remove_all(g_directory);
}

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    limit_allocations();
    g_directory =
        (fs::temp_directory_path() / ("harmonode-fuzz-check-" + std::to_string(getpid()))).string();
    fs::remove_all(g_directory);
    fs::create_directories(g_directory);
    std::atexit(&remove_directory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = g_directory + "/wave.mdx";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    Trace trace;
    trace.set_on(false);
    RecordingInstance instance(trace);
    instance.host_path = g_directory;
    char file_name[260] = "wave.mdx";
    CMDXData* table = nullptr;
    const std::int32_t loaded = LoadMDXFile(&instance, file_name, &table);

    CheckOptions options;
    options.host_directory = g_directory;
    options.rows_to_keep = kKeepAllRows;
    const MdxCheckResult checked = check_mdx_file("wave.mdx", options);

    FUZZ_EXPECT(checked.library_refuses == (loaded == 0));
    FUZZ_EXPECT(checked.library_message.has_value() == (loaded == 0));
    if (loaded == 0) {
        FUZZ_EXPECT(instance.messages.size() == 1 &&
                    instance.messages[0] == *checked.library_message);
    } else if (!checked.has_errors()) {
        FUZZ_EXPECT(table != nullptr && checked.rows.size() == table->m_nCount);
        for (std::uint32_t i = 0; i < table->m_nCount; ++i) {
            FUZZ_EXPECT(same_bits(checked.rows[i].frequency, table->m_pdFrequency[i]));
            FUZZ_EXPECT(same_bits(checked.rows[i].amplitude, table->m_pdAmplitude[i]));
            FUZZ_EXPECT(same_bits(checked.rows[i].phase, table->m_pdPhase[i]));
        }
    }
    delete table;
    return 0;
}
