// harmonode-sim --plot without gnuplot: the pictures' error comes out as the program's
// usage error (status 2) in the pictures' own words, before the run.
#include "hosts/pictures/GnuplotPipe.h"
#include "hosts/pictures/PictureError.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/sim/RunPicture.h"
#include "tests/support/PathSetting.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using pictures::PictureError;
using pictures::require_gnuplot;
using program_kit::HostError;
using program_kit::kExitUsage;
using sim::check_run_picture_name;

namespace {

TEST(RunPictureWithoutGnuplot, IsAUsageErrorInThePicturesWords)
{
    const TempDir empty_folder;
    const PathSetting path(empty_folder.path().string());
    std::string pictures_text;
    try {
        require_gnuplot("run.svg");
    } catch (const PictureError& error) {
        pictures_text = error.what();
    }
    ASSERT_FALSE(pictures_text.empty());
    try {
        check_run_picture_name("run.svg");
        FAIL() << "no error without gnuplot";
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitUsage);
        EXPECT_EQ(error.what(), pictures_text);
    }
}

}  // namespace
