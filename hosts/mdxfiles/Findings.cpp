#include "hosts/mdxfiles/Findings.h"

#include <string>
#include <utility>

namespace mdxfiles {

void Findings::error(const std::string& file, std::uint64_t line, std::string text)
{
    add(reading_, FindingSeverity::error, file, line, std::move(text));
}

void Findings::warning(const std::string& file, std::uint64_t line, std::string text)
{
    add(reading_, FindingSeverity::warning, file, line, std::move(text));
}

void Findings::value_error(const std::string& file, std::uint64_t line, std::string text)
{
    add(values_, FindingSeverity::error, file, line, std::move(text));
}

void Findings::value_warning(const std::string& file, std::uint64_t line, std::string text)
{
    add(values_, FindingSeverity::warning, file, line, std::move(text));
}

void Findings::finish()
{
    std::uint64_t dropped = reading_.dropped + values_.dropped;
    for (Part* part : {&reading_, &values_}) {
        for (CheckFinding& finding : part->kept) {
            if (result_.findings.size() < kFindingLimit) {
                result_.findings.push_back(std::move(finding));
            } else {
                ++dropped;
            }
        }
        *part = Part();
    }
    if (dropped == 0) return;
    result_.findings.push_back({FindingSeverity::error, result_.data_file, 0,
                                std::to_string(dropped) + " more findings not shown"});
}

void Findings::add(Part& part, FindingSeverity severity, const std::string& file,
                   std::uint64_t line, std::string text)
{
    if (part.kept.size() >= kFindingLimit) {
        ++part.dropped;
        return;
    }
    part.kept.push_back({severity, file, line, std::move(text)});
}

}  // namespace mdxfiles
