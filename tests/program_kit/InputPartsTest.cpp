// Large inputs, which are read by several threads each its own part of the file: every
// byte in its place, whatever the parts' sizes and the file's ragged end.
#include "hosts/program_kit/InputFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using program_kit::InputBound;
using program_kit::InputFile;
using program_kit::kMebibyte;

namespace {

TEST(InputFileParts, EveryByteInItsPlace)
{
    const TempDir dir;
    constexpr InputBound kBound{"a test input", 64 * kMebibyte};
    // Below the size read in parts, exactly it, with a ragged end, and many parts.
    for (const std::size_t size :
         {std::size_t{8 * kMebibyte - 1}, std::size_t{8 * kMebibyte},
          std::size_t{8 * kMebibyte + 12345}, std::size_t{37 * kMebibyte + 7}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7) % 251);
        const std::string path = dir.write("large.csv", bytes);
        const InputFile input(path, kBound);
        EXPECT_TRUE(input.bytes() == bytes) << size << " bytes";
    }
}

}  // namespace
