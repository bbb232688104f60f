// Without gnuplot on the PATH a picture is refused, and the message says where gnuplot
// comes from on the system the program runs on: Debian's package on Linux, gnuplot's own
// installer on Windows, where there is no apt. The error names the picture it was for.
#include "hosts/pictures/GnuplotPipe.h"
#include "hosts/pictures/PictureError.h"
#include "tests/support/PathSetting.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using pictures::gnuplot_available;
using pictures::PictureError;
using pictures::PictureProblem;
using pictures::require_gnuplot;

namespace {

TEST(GnuplotMissing, TheMessageSaysWhereGnuplotComesFromHere)
{
    const TempDir empty_folder;
    const PathSetting path(empty_folder.path().string());
    ASSERT_FALSE(gnuplot_available());
#ifdef _WIN32
    const std::string where = "install gnuplot from www.gnuplot.info";
    const std::string not_here = "apt";
#else
    const std::string where = "on Debian: apt install gnuplot-nox";
    const std::string not_here = "gnuplot.info";
#endif
    try {
        require_gnuplot("wave.png");
        FAIL() << "no error without gnuplot";
    } catch (const PictureError& error) {
        const std::string text = error.what();
        EXPECT_EQ(error.problem(), PictureProblem::gnuplot_missing);
        EXPECT_EQ(error.picture(), "wave.png");
        EXPECT_EQ(text.rfind("wave.png: gnuplot is not installed", 0), 0u) << text;
        EXPECT_NE(text.find(where), std::string::npos) << text;
        EXPECT_EQ(text.find(not_here), std::string::npos) << text;
    }
}

}  // namespace
