#include "mdx/MDXData.h"

#include "platform/Allocation.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/Sine.h"

namespace {
CObject* CreateMDXData()
{
    return new (std::nothrow) CMDXData;
}
}  // namespace

// Constant-initialised, so it exists before any static constructor runs; the catalogue
// entry below only links it into the chain while the library is loaded.
CRuntimeClass CMDXData::classCMDXData = {"CMDXData",     sizeof(CMDXData),       0,
                                         &CreateMDXData, &CObject::classCObject, nullptr};

namespace {
const CClassCatalogueEntry g_enterCMDXData(CMDXData::classCMDXData);
}  // namespace

CMDXData::~CMDXData()
{
    ReleaseArrays();
}

const CRuntimeClass* CMDXData::GetRuntimeClass() const
{
    return &classCMDXData;
}
void CMDXData::AssertValid() const {}
void CMDXData::Dump(CDumpContext&) const {}

void* CMDXData::operator new(std::size_t nBytes)
{
    if (void* p = AllocateZeroed(1, nBytes)) return p;
    throw CMemoryException();
}

void* CMDXData::operator new(std::size_t nBytes, const std::nothrow_t&) noexcept
{
    return AllocateZeroed(1, nBytes);
}

void CMDXData::operator delete(void* p) noexcept
{
    ReleaseAllocation(p);
}
void CMDXData::operator delete(void* p, const std::nothrow_t&) noexcept
{
    ReleaseAllocation(p);
}

void CMDXData::ReleaseArrays() noexcept
{
    ReleaseAllocation(m_pdFrequency);
    ReleaseAllocation(m_pdAmplitude);
    ReleaseAllocation(m_pdPhase);
    m_pdFrequency = m_pdAmplitude = m_pdPhase = nullptr;
}

bool CMDXData::Allocate(std::uint32_t nCount) noexcept
{
    // Arrays of an earlier size would be lost when the fields are overwritten.
    ReleaseArrays();
    m_nCount = nCount;
    m_pdFrequency = static_cast<double*>(AllocateZeroed(nCount, sizeof(double)));
    if (m_pdFrequency != nullptr)
        m_pdAmplitude = static_cast<double*>(AllocateZeroed(nCount, sizeof(double)));
    if (m_pdAmplitude != nullptr)
        m_pdPhase = static_cast<double*>(AllocateZeroed(nCount, sizeof(double)));
    if (m_pdPhase != nullptr) return true;
    ReleaseArrays();
    m_nCount = 0;
    return false;
}

double CMDXData::Evaluate(double t) noexcept
{
    if (m_nCount == 0) {
        m_dValue = 0.0;
        return 0.0;
    }
    // The DC term: an ordered comparison, so -0.0 counts as zero and a NaN does not.
    double dSum = m_pdFrequency[0] == 0.0 ? m_pdAmplitude[0] : 0.0;
    // One rounding per step, in this order; the build forbids contraction into fused
    // multiply-adds, so every platform computes the same argument bit for bit.
    for (std::uint32_t i = 0; i < m_nCount; ++i) {
        double x = m_pdFrequency[i] * kTwoPi;
        x = x * t;
        x = x + m_pdPhase[i];
        const double dTerm = Sine(x) * m_pdAmplitude[i];
        dSum = dTerm + dSum;
    }
    m_dValue = dSum;
    return dSum;
}

void CMDXData::Serialize(CArchive& archive)
{
    if (archive.IsLoading()) {
        std::uint32_t nCount = 0;
        archive >> nCount;
        if (!Allocate(nCount)) throw CMemoryException();
        archive >> m_dAccepted >> m_dValue;
        for (std::uint32_t i = 0; i < nCount; ++i) {
            archive >> m_pdFrequency[i] >> m_pdAmplitude[i] >> m_pdPhase[i];
        }
    } else {
        archive << m_nCount << m_dAccepted << m_dValue;
        for (std::uint32_t i = 0; i < m_nCount; ++i) {
            archive << m_pdFrequency[i] << m_pdAmplitude[i] << m_pdPhase[i];
        }
    }
}
