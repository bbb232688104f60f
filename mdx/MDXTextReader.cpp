// ReadMDXTextData: the text data block, one row per line, "f;A;phi;" and anything after.
#include "mdx/MDXFileReading.h"
#include "mdx/MDXLineText.h"
#include "mdx/MDXObserver.h"
#include "mdx/MDXReaders.h"
#include "platform/NumberConversion.h"
#include "platform/TextFile.h"

#include <cstring>
#include <string>

namespace {

// The rule for a row: fills the table's row nSlot (row nRow of the data) from the first three
// fields of the line's text, each followed by the separator; a field is stored as soon as it is
// read, and told to the observer when there is one. False when a separator is missing;
// *pnSeparators: how many of the three the line holds.
bool ReadTextRow(std::string_view text, char cSeparator, double* const apdColumns[kTableColumns],
                 std::uint32_t nRow, std::uint32_t nSlot, CMDXObserver* pObserver,
                 std::uint32_t* pnSeparators)
{
    const char* p = text.data();
    const char* const pEnd = p + text.size();
    for (std::uint32_t k = 0; k < kTableColumns; ++k) {
        const auto* pSeparator = static_cast<const char*>(
            std::memchr(p, cSeparator, static_cast<std::size_t>(pEnd - p)));
        if (pSeparator == nullptr) {
            *pnSeparators = k;
            return false;
        }
        const std::string_view field =
            TrimMDXField(std::string_view(p, static_cast<std::size_t>(pSeparator - p)));
        const char* pStop = field.data();
        apdColumns[k][nSlot] = AtofC(field.data(), field.data() + field.size(), &pStop);
        if (pObserver != nullptr) {
            pObserver->OnTextField(nRow, k, field, apdColumns[k][nSlot],
                                   static_cast<std::size_t>(pStop - field.data()));
        }
        p = pSeparator + 1;
    }
    return true;
}

// True when c cannot be part of a decimal number or of the white space around it: a
// field then ends exactly where its number and the white space after it end.
bool IsPlainSeparator(char c)
{
    return c != '\0' && !IsCSpace(c) && !IsCDigit(c) && c != '+' && c != '-' && c != '.' &&
           c != 'e' && c != 'E';
}

// The common row, read in one pass without looking for the separators first: each field a
// decimal number with at most white space around it, followed by a separator that
// IsPlainSeparator admits. The number then stops short of the field's end, so the first
// separator is the first character after the number and its white space, and the rule
// above gives the same values. False when the row is not of this kind (nothing stored
// then).
bool ReadPlainRow(std::string_view line, char cSeparator, double* const apdColumns[kTableColumns],
                  std::uint32_t nRow)
{
    double adValues[kTableColumns];
    const char* p = line.data();
    const char* const pEnd = p + line.size();
    for (double& dValue : adValues) {
        // The number skips the white space in front; only white space may follow it.
        const char* pStop = nullptr;
        if (!AtofFromChars(p, pEnd, &dValue, &pStop)) return false;
        while (pStop != pEnd && *pStop != cSeparator && IsCSpace(*pStop)) ++pStop;
        if (pStop == pEnd || *pStop != cSeparator) return false;
        p = pStop + 1;
    }
    for (std::uint32_t k = 0; k < kTableColumns; ++k) apdColumns[k][nRow] = adValues[k];
    return true;
}

}  // namespace

CMDXResult ReadMDXTextBlock(const char* szFileName, CMDXData* pMDXData, std::uint32_t nDataOffset,
                            std::uint32_t nCount, char cSeparator, CMDXObserver* pObserver,
                            CMDXReporter* pReporter, bool bStreamed)
{
    double* const apdColumns[kTableColumns] = {pMDXData->m_pdFrequency, pMDXData->m_pdAmplitude,
                                               pMDXData->m_pdPhase};
    return ReadMDXFile<CTextFile>(
        szFileName, pObserver, pReporter, [&](CTextFile& file, CMDXResult& result) {
            file.Seek(nDataOffset);
            std::string strStorage;
            std::string_view line;
            // An observer hears every field, so its rows take the rule's way.
            const bool bPlainSeparator = pObserver == nullptr && IsPlainSeparator(cSeparator);
            // Row i goes to the table's row nSlot: row i itself, unless the reading streams.
            std::uint32_t nSlot = 0;
            for (std::uint32_t i = 0; i < nCount; ++i) {
                // A line that is not there, or that lacks a separator, makes row i invalid.
                std::uint32_t nSeparators = 0;
                const bool bLine = file.ReadLine(&line, strStorage);
                if (bLine && pObserver != nullptr) pObserver->OnTextLine(i, line);
                if (!bLine ||
                    !((bPlainSeparator && ReadPlainRow(line, cSeparator, apdColumns, nSlot)) ||
                      ReadTextRow(MDXLineText(line), cSeparator, apdColumns, i, nSlot, pObserver,
                                  &nSeparators))) {
                    result.m_eMessage = MDX_MESSAGE_INVALID_DATA_LINE;
                    result.m_nRow = i;
                    result.m_bEndOfFile = !bLine;
                    result.m_nSeparators = nSeparators;
                    return false;
                }
                if (++nSlot == kMDXWindowRows && bStreamed) {
                    pObserver->OnRows(i + 1 - nSlot, nSlot, *pMDXData);
                    nSlot = 0;
                }
            }
            if (bStreamed && nSlot != 0) pObserver->OnRows(nCount - nSlot, nSlot, *pMDXData);
            if (pObserver != nullptr) {
                while (file.ReadLine(&line, strStorage)) pObserver->OnLineAfterRows(line);
            }
            return true;
        });
}
