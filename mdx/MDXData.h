// CMDXData: the coefficient table of one instance - the rows of a Fourier series, the value
// of the latest evaluation and the value at the latest accepted step.
//
// e(t) = c + sum over rows of A * sin(2*pi*f*t + phi), where c is the first row's amplitude
// when the first row's frequency is 0. The table is sized once (Allocate), filled by the
// MDX data block readers or by loading its archive record, and evaluated at every time
// point. It never sorts, merges, scales or checks its rows.
#ifndef HARMONODE_MDX_MDXDATA_H
#define HARMONODE_MDX_MDXDATA_H

#include "platform/Object.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <numbers>

class CMDXData : public CObject {
public:
    CMDXData() noexcept = default;
    CMDXData(const CMDXData&) = delete;
    CMDXData& operator=(const CMDXData&) = delete;
    ~CMDXData() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    // Storing archive: writes the table's record. Loading archive: reads a record into this
    // freshly constructed table. Archive errors pass out unchanged; a row count whose arrays
    // cannot be had raises CMemoryException.
    void Serialize(CArchive& archive) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;

    // Sizes the table for nCount rows (zero-filled), releasing the rows it held before.
    // False when memory could not be had; the table is then empty.
    bool Allocate(std::uint32_t nCount) noexcept;

    // The series at time t, left in m_dValue as well.
    double Evaluate(double t) noexcept;

    // Table objects come from the class library's allocator, so tests and fuzz builds can
    // make their creation fail: plain new raises CMemoryException, nothrow new yields null.
    static void* operator new(std::size_t nBytes);
    static void* operator new(std::size_t nBytes, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;

    static CRuntimeClass classCMDXData;

    std::uint32_t m_nCount = 0;
    double* m_pdFrequency = nullptr;
    double* m_pdAmplitude = nullptr;
    double* m_pdPhase = nullptr;
    double m_dAccepted = 0.0;
    double m_dValue = 0.0;

private:
    void ReleaseArrays() noexcept;
};

// The values of one row, one array each: frequency, amplitude, phase.
inline constexpr std::uint32_t kTableColumns = 3;

// The 64-bit float nearest to 2*pi, as the series uses it.
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

#endif
