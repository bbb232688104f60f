// A locale with a comma as decimal mark, set for the whole process for the lifetime of the
// object, as a host may set it; the locale before is restored afterwards.
#ifndef HARMONODE_TESTS_SUPPORT_COMMALOCALE_H
#define HARMONODE_TESTS_SUPPORT_COMMALOCALE_H

#include <string>

class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when no such locale is installed (de_DE.UTF-8; German_Germany.1252 on Windows).
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

#endif
