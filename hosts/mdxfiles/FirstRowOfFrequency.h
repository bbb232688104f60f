// The first row of each frequency, for the first kDistinctFrequencyLimit distinct ones: an
// open-addressing table of the frequencies' bits (0, -0 and those that are not finite never
// come here, so equal bits are equal values), grown as they come.
#ifndef HARMONODE_HOSTS_MDXFILES_FIRSTROWOFFREQUENCY_H
#define HARMONODE_HOSTS_MDXFILES_FIRSTROWOFFREQUENCY_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace mdxfiles {

class FirstRowOfFrequency {
public:
    // The first row of frequency, or none; a frequency not seen before is entered with row
    // while there is room.
    std::optional<std::uint64_t> find_or_enter(double frequency, std::uint64_t row);

    // More distinct frequencies came than there was room for.
    bool full() const { return full_; }
    // True when frequency is surely not in the table and would not be entered: the table is
    // full and the frequency outside the range of those in it.
    bool rules_out(double frequency) const
    {
        return full_ && (frequency < lowest_ || frequency > highest_);
    }

private:
    struct Slot {
        std::uint64_t bits = 0;
        std::uint64_t row = kFree;
    };
    static constexpr std::uint64_t kFree = static_cast<std::uint64_t>(-1);
    static constexpr std::size_t kFirstSlots = 64;

    std::size_t slot_of(std::uint64_t bits) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t entries_ = 0;
    double lowest_ = 0.0;
    double highest_ = 0.0;
    bool full_ = false;
};

}  // namespace mdxfiles

#endif
