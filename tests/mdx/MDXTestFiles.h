// What the MDX reader and loader tests share: raw little-endian values, file names in a
// temporary directory as the platform's rules resolve them, and row checks bit for bit.
#ifndef HARMONODE_TESTS_MDX_MDXTESTFILES_H
#define HARMONODE_TESTS_MDX_MDXTESTFILES_H

#include "mdx/MDXData.h"
#include "tests/support/Bits.h"
#include "tests/support/TableFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

template <class Value>
std::string little_endian(const std::vector<Value>& values)
{
    std::string bytes;
    for (Value value : values) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        for (std::size_t i = 0; i < sizeof value; ++i) bytes += static_cast<char>(bits >> (8 * i));
    }
    return bytes;
}

inline std::string doubles(const std::vector<double>& values)
{
    return little_endian(values);
}
inline std::string floats(const std::vector<float>& values)
{
    return little_endian(values);
}

// The temporary directory with the separator a name in it is written with.
inline std::string directory_prefix(const TempDir& dir)
{
#ifdef _WIN32
    return dir.path().string() + "\\";
#else
    return dir.path().string() + "/";
#endif
}

// The same as the loader resolves it: lower case under the Windows rules, as it stands
// under the POSIX rules.
inline std::string resolved_prefix(const TempDir& dir)
{
    std::string prefix = directory_prefix(dir);
#ifdef _WIN32
    for (char& c : prefix) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
#endif
    return prefix;
}

// Replaces every "{dir}" in pattern by prefix.
inline std::string in_directory(std::string pattern, const std::string& prefix)
{
    for (std::size_t at = pattern.find("{dir}"); at != std::string::npos;
         at = pattern.find("{dir}", at + prefix.size())) {
        pattern.replace(at, 5, prefix);
    }
    return pattern;
}

inline void expect_rows(const CMDXData& table, const std::vector<Row>& rows)
{
    ASSERT_EQ(table.m_nCount, rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(bits(table.m_pdFrequency[i]), bits(rows[i].frequency)) << "row " << i;
        EXPECT_EQ(bits(table.m_pdAmplitude[i]), bits(rows[i].amplitude)) << "row " << i;
        EXPECT_EQ(bits(table.m_pdPhase[i]), bits(rows[i].phase)) << "row " << i;
    }
}

#endif
