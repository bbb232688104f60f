// The findings of one file's check as they are heard, up to kFindingLimit; the rest are
// counted. The findings on the rows' values are heard while the file is read but come
// after all others (and are dropped when the library refuses the file): they are kept
// apart until finish() puts them all into the result.
#ifndef HARMONODE_HOSTS_MDXFILES_FINDINGS_H
#define HARMONODE_HOSTS_MDXFILES_FINDINGS_H

#include "hosts/mdxfiles/MdxCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mdxfiles {

inline constexpr std::size_t kFindingLimit = 200;

class Findings {
public:
    explicit Findings(MdxCheckResult& result) : result_(result) {}
    Findings(const Findings&) = delete;
    Findings& operator=(const Findings&) = delete;

    void error(const std::string& file, std::uint64_t line, std::string text);
    void warning(const std::string& file, std::uint64_t line, std::string text);

    // A finding on a row's value: when values_full(), count_value() instead, with no text.
    bool values_full() const { return values_.kept.size() >= kFindingLimit; }
    void count_value() { ++values_.dropped; }
    void value_error(const std::string& file, std::uint64_t line, std::string text);
    void value_warning(const std::string& file, std::uint64_t line, std::string text);
    void drop_values() { values_ = Part(); }

    // The findings into the result, the first kFindingLimit of them in order.
    void finish();

private:
    struct Part {
        std::vector<CheckFinding> kept;
        std::uint64_t dropped = 0;
    };

    static void add(Part& part, FindingSeverity severity, const std::string& file,
                    std::uint64_t line, std::string text);

    MdxCheckResult& result_;
    Part reading_;
    Part values_;
};

}  // namespace mdxfiles

#endif
