// Writing by others is denied while a file is open for reading, other readers are not, and
// a file that a writer holds is refused at once instead of waited for. On Windows by the
// share mode, on POSIX by a shared flock lock.
#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"
#include "platform/TextFile.h"
#include "tests/support/FaultPlan.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Both kinds of file share one opening; each is exercised.
std::unique_ptr<CReadOnlyFile> make_file(bool text)
{
    if (text) return std::make_unique<CTextFile>();
    return std::make_unique<CBinaryFile>();
}

class FileSharingTest : public ::testing::TestWithParam<bool> {
protected:
    TempDir dir_;
    std::string path_ = dir_.write("shared.mdx", "LEN:=1\n");
};

TEST_P(FileSharingTest, DeniesWritersButNotReadersWhileOpen)
{
    auto file = make_file(GetParam());
    ASSERT_TRUE(file->Open(path_.c_str()));
    EXPECT_FALSE(writer_can_take(path_));
    EXPECT_TRUE(reader_can_open(path_));
    auto second = make_file(GetParam());
    EXPECT_TRUE(second->Open(path_.c_str()));
    second->Close();
    file->Close();
    EXPECT_TRUE(writer_can_take(path_));
}

TEST_P(FileSharingTest, RefusesAFileAWriterHolds)
{
    const WriterHold writer(path_);
    ASSERT_TRUE(writer.held());
    auto file = make_file(GetParam());
    EXPECT_FALSE(file->Open(path_.c_str()));
}

TEST_P(FileSharingTest, ReleasesTheFileWhateverEndsIt)
{
    {
        auto file = make_file(GetParam());
        ASSERT_TRUE(file->Open(path_.c_str()));
        file->Abort();
        EXPECT_TRUE(writer_can_take(path_));
    }
    {
        const ScopedFaultPlan plan({FILE_OPERATION_CLOSE, 1});
        auto file = make_file(GetParam());
        ASSERT_TRUE(file->Open(path_.c_str()));
        EXPECT_THROW(file->Close(), CFileException);
        EXPECT_TRUE(writer_can_take(path_));
    }
    {
        auto file = make_file(GetParam());
        ASSERT_TRUE(file->Open(path_.c_str()));
    }
    EXPECT_TRUE(writer_can_take(path_)) << "the destructor releases an open file";
}

INSTANTIATE_TEST_SUITE_P(File, FileSharingTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                             return param_info.param ? "Text" : "Binary";
                         });

}  // namespace
