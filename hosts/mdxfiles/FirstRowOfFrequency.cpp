#include "hosts/mdxfiles/FirstRowOfFrequency.h"

#include "hosts/mdxfiles/MdxCheck.h"

#include <algorithm>
#include <cstring>

namespace mdxfiles {

std::optional<std::uint64_t> FirstRowOfFrequency::find_or_enter(double frequency, std::uint64_t row)
{
    // A table of rising frequencies costs no look-up past the limit.
    if (rules_out(frequency)) return std::nullopt;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &frequency, sizeof bits);
    if (slots_.empty()) slots_.resize(kFirstSlots);
    for (std::size_t at = slot_of(bits);; at = (at + 1) & (slots_.size() - 1)) {
        Slot& slot = slots_[at];
        if (slot.row == kFree) {
            if (entries_ == kDistinctFrequencyLimit) {
                full_ = true;
                return std::nullopt;
            }
            slot = {bits, row};
            lowest_ = entries_ == 0 ? frequency : std::min(lowest_, frequency);
            highest_ = entries_ == 0 ? frequency : std::max(highest_, frequency);
            if (++entries_ * 2 > slots_.size()) grow();
            return std::nullopt;
        }
        if (slot.bits == bits) return slot.row;
    }
}

std::size_t FirstRowOfFrequency::slot_of(std::uint64_t bits) const
{
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
}

void FirstRowOfFrequency::grow()
{
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
        if (slot.row == kFree) continue;
        std::size_t at = slot_of(slot.bits);
        while (slots_[at].row != kFree) at = (at + 1) & (slots_.size() - 1);
        slots_[at] = slot;
    }
}

}  // namespace mdxfiles
