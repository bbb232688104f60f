// Without gnuplot on the PATH a picture is refused with status 2, and the message says
// where gnuplot comes from on the system the program runs on: Debian's package on Linux,
// gnuplot's own installer on Windows, where there is no apt.
#include "hosts/pictures/GnuplotPipe.h"
#include "hosts/program_kit/HostError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using pictures::gnuplot_available;
using pictures::require_gnuplot;
using program_kit::HostError;
using program_kit::kExitUsage;

namespace {

// Sets PATH for the life of the object, then puts the old one back.
class PathSetting {
public:
    explicit PathSetting(const std::string& path)
    {
        if (const char* old = std::getenv("PATH")) old_ = old;
        set(path);
    }
    ~PathSetting() { set(old_.value_or("")); }
    PathSetting(const PathSetting&) = delete;
    PathSetting& operator=(const PathSetting&) = delete;

private:
    static void set(const std::string& path)
    {
#ifdef _WIN32
        _putenv_s("PATH", path.c_str());
#else
        setenv("PATH", path.c_str(), 1);
#endif
    }
    std::optional<std::string> old_;
};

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
    } catch (const HostError& error) {
        const std::string text = error.what();
        EXPECT_EQ(error.status(), kExitUsage);
        EXPECT_EQ(text.rfind("wave.png: gnuplot is not installed", 0), 0u) << text;
        EXPECT_NE(text.find(where), std::string::npos) << text;
        EXPECT_EQ(text.find(not_here), std::string::npos) << text;
    }
}

}  // namespace
