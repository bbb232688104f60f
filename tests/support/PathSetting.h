// PATH set for the life of the object, then the old one put back: a test that must see no
// tool (an empty folder as the whole PATH) or a stand-in one.
#ifndef HARMONODE_TESTS_SUPPORT_PATHSETTING_H
#define HARMONODE_TESTS_SUPPORT_PATHSETTING_H

#include <cstdlib>
#include <optional>
#include <string>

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

#endif
