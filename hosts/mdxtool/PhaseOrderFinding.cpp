#include "hosts/mdxtool/PhaseOrderFinding.h"

#include "hosts/program_kit/NumberText.h"

using program_kit::brief_text;
using spectrum::SequenceFigures;
using spectrum::SequenceOrder;

namespace mdxtool {

std::optional<std::string> reversed_phases_finding(const SequenceFigures& figures,
                                                   const std::string& a, const std::string& b,
                                                   const std::string& c)
{
    if (figures.orders.empty() || figures.orders.front().order != 1) return std::nullopt;
    const SequenceOrder& fundamental = figures.orders.front();
    if (!(fundamental.negative > fundamental.positive)) return std::nullopt;
    return "the fundamental's negative sequence " + brief_text(fundamental.negative) +
           " is larger than its positive " + brief_text(fundamental.positive) +
           ": phases given in the order a, c, b? (" + a + ", " + b + " and " + c +
           " are taken as a, b and c; --column " + a + " --column " + c + " --column " + b +
           " turns them)";
}

}  // namespace mdxtool
