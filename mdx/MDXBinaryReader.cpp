// ReadMDXBinaryData: the binary data block, rows of raw little-endian 4-byte or 8-byte
// values, one row after the other.
#include "mdx/MDXFileReading.h"
#include "mdx/MDXObserver.h"
#include "mdx/MDXReaders.h"
#include "platform/BinaryFile.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// Values read from the file at a time: 64 KiB of 8-byte values.
constexpr std::size_t kBlockValues = 8192;
static_assert(kBlockValues / kTableColumns + 1 <= kMDXWindowRows,
              "a streamed reading's window holds the rows of one block");

// The value in nWidth (4 or 8) little-endian bytes; a 4-byte float widened exactly.
template <std::size_t nWidth>
double DecodeValue(const unsigned char* pBytes)
{
    using CBits = std::conditional_t<nWidth == 4, std::uint32_t, std::uint64_t>;
    using CValue = std::conditional_t<nWidth == 4, float, double>;
    CBits nBits = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&nBits, pBytes, nWidth);
#else
    for (std::size_t i = 0; i < nWidth; ++i) nBits |= CBits{pBytes[i]} << (8 * i);
#endif
    CValue value;
    std::memcpy(&value, &nBits, nWidth);
    return static_cast<double>(value);
}

// Where the next value goes: row i, value j of the row.
struct CRowCursor {
    double* const* m_apdColumns;
    std::uint32_t m_nChannels;
    std::uint32_t m_nRow = 0;
    std::uint32_t m_nValue = 0;
};

// Stores nValues values from pBlock, one after the other, into the rows from the cursor
// on: values 0, 1 and 2 of a row into its three columns, later values dropped.
template <std::size_t nWidth>
void StoreValues(const unsigned char* pBlock, std::size_t nValues, CRowCursor& cursor)
{
    double* const* apdColumns = cursor.m_apdColumns;
    const std::size_t nChannels = cursor.m_nChannels;
    std::size_t v = 0;
    if (cursor.m_nValue == 0 && nChannels >= kTableColumns) {
        // Whole rows: three values stored, the others skipped.
        std::uint32_t i = cursor.m_nRow;
        for (; v + nChannels <= nValues; v += nChannels, ++i) {
            const unsigned char* pRow = pBlock + v * nWidth;
            apdColumns[0][i] = DecodeValue<nWidth>(pRow);
            apdColumns[1][i] = DecodeValue<nWidth>(pRow + nWidth);
            apdColumns[2][i] = DecodeValue<nWidth>(pRow + 2 * nWidth);
        }
        cursor.m_nRow = i;
    }
    for (; v < nValues; ++v) {
        if (cursor.m_nValue < kTableColumns) {
            apdColumns[cursor.m_nValue][cursor.m_nRow] = DecodeValue<nWidth>(pBlock + v * nWidth);
        }
        if (++cursor.m_nValue == nChannels) {
            cursor.m_nValue = 0;
            ++cursor.m_nRow;
        }
    }
}

// A streamed reading, after a block: tells the observer of the rows read in full since the
// last time (at most nFullRows of the data counted from row 0), then moves the row left
// unfinished to the window's row 0, where its next values go.
void TellRows(CRowCursor& cursor, std::uint32_t& nFirstRow, std::uint64_t nFullRows,
              const CMDXData& window, CMDXObserver& observer)
{
    const std::uint64_t nLeft = nFullRows > nFirstRow ? nFullRows - nFirstRow : 0;
    const std::uint32_t nRows =
        nLeft < cursor.m_nRow ? static_cast<std::uint32_t>(nLeft) : cursor.m_nRow;
    if (nRows != 0) observer.OnRows(nFirstRow, nRows, window);
    if (cursor.m_nRow == 0) return;
    for (std::uint32_t k = 0; k < kTableColumns && k < cursor.m_nValue; ++k) {
        cursor.m_apdColumns[k][0] = cursor.m_apdColumns[k][cursor.m_nRow];
    }
    nFirstRow += cursor.m_nRow;
    cursor.m_nRow = 0;
}

}  // namespace

CMDXResult ReadMDXBinaryBlock(const char* szFileName, CMDXData* pMDXData, std::uint32_t nDataOffset,
                              std::uint32_t nCount, std::uint32_t nChannels,
                              std::int32_t nValueKind, CMDXObserver* pObserver,
                              CMDXReporter* pReporter, bool bStreamed)
{
    const std::size_t nWidth = nValueKind == MDX_VALUE_KIND_FLOAT ? 4 : 8;
    double* const apdColumns[kTableColumns] = {pMDXData->m_pdFrequency, pMDXData->m_pdAmplitude,
                                               pMDXData->m_pdPhase};
    return ReadMDXFile<CBinaryFile>(
        szFileName, pObserver, pReporter, [&](CBinaryFile& file, CMDXResult&) {
            file.Seek(nDataOffset);
            const std::uint64_t nValues = std::uint64_t{nCount} * nChannels;
            std::uint64_t nBytesRead = 0;
            bool bComplete = true;
            if (nValues != 0) {
                // Whole rows a block when a row fits, so that most blocks take the fast path.
                const std::size_t nBlockValues =
                    nChannels <= kBlockValues ? kBlockValues / nChannels * nChannels : kBlockValues;
                const std::unique_ptr<unsigned char[]> pBlock(
                    new (std::nothrow) unsigned char[nBlockValues * nWidth]);
                if (!pBlock) throw CMemoryException();
                CRowCursor cursor{apdColumns, nChannels};
                // A streamed reading: the data's row in the window's row 0.
                std::uint32_t nFirstRow = 0;
                const std::uint64_t nRowBytes = std::uint64_t{nChannels} * nWidth;
                // Past the end of the file every value reads as 0, which is what the rows that
                // Allocate gave already hold: reading stops after the value at the end, so a
                // short file that claims many rows costs no time and touches no further memory.
                for (std::uint64_t nLeft = nValues; nLeft != 0;) {
                    const std::size_t nWant =
                        nLeft < nBlockValues ? static_cast<std::size_t>(nLeft) : nBlockValues;
                    const std::size_t nGot = file.ReadValues(pBlock.get(), nWidth, nWant);
                    nBytesRead += nGot;
                    // The value at the end of the file keeps the bytes it has, zero for the
                    // rest, and is stored like any other.
                    const std::size_t nCut = nGot % nWidth;
                    const bool bEnd = nGot == 0 || nCut != 0;
                    if (bEnd) std::memset(pBlock.get() + nGot, 0, nWidth - nCut);
                    const std::size_t nTaken = nGot / nWidth + (bEnd ? 1 : 0);
                    if (nWidth == 4) {
                        StoreValues<4>(pBlock.get(), nTaken, cursor);
                    } else {
                        StoreValues<8>(pBlock.get(), nTaken, cursor);
                    }
                    if (bStreamed) {
                        TellRows(cursor, nFirstRow, nBytesRead / nRowBytes, *pMDXData, *pObserver);
                    }
                    if (bEnd) {
                        bComplete = false;
                        break;
                    }
                    nLeft -= nTaken;
                }
            }
            if (pObserver != nullptr) {
                std::uint64_t nBytesAfter = 0;
                unsigned char abyAfter[4096];
                if (bComplete) {
                    for (std::size_t nGot; (nGot = file.Read(abyAfter, sizeof abyAfter)) != 0;) {
                        nBytesAfter += nGot;
                    }
                }
                pObserver->OnBinaryEnd(nBytesRead, nBytesAfter);
            }
            return true;
        });
}
