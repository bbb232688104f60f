/*
 * Reads the text header of an MDX file line by line into a CMDXHeader. ReadMDXHeader resets the
 * header to its defaults and loops inside ReadMDXFile, which opens and closes the file;
 * ReadMDXHeaderLine decodes one line and returns a verdict, which the loop turns into going on,
 * success or a refusal. An observer, when given, hears of each line before its verdict is acted
 * on.
 */
#include "mdx/MDXHeader.h"

#include "mdx/MDXData.h"
#include "mdx/MDXFileReading.h"
#include "mdx/MDXLineText.h"
#include "mdx/MDXObserver.h"
#include "platform/CCharacters.h"
#include "platform/Exceptions.h"
#include "platform/NumberConversion.h"
#include "platform/TextFile.h"

#include <new>

namespace {

// Indexed by eMDXHeaderKey, so both must keep the same order. The views cover whole literals, so
// data() is zero-terminated, as MDXHeaderKeyName needs.
constexpr std::string_view kKeys[kMDXHeaderKeys] = {"TYP:=", "DIM:=", "LEN:=", "SEP:=", "END:="};

void UpperCase(std::string& strLine)
{
    for (char& c : strLine) {
        c = ToUpperC(c);
    }
}

// The line as read, for an observer, before it is upper-cased. A line too long to be held
// twice is shown upper-cased instead: listening must not make the reading fail.
bool CopyForObserver(const std::string& strLine, std::string& strAsRead) noexcept
{
    try {
        strAsRead = strLine;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

const char* MDXHeaderKeyName(eMDXHeaderKey eKey) noexcept
{
    // MDX_KEY_NONE is 5, one past the last entry, and must not reach the array.
    return eKey < MDX_KEY_NONE ? kKeys[eKey].data() : "";
}

std::size_t FindMDXHeaderKey(std::string_view text, eMDXHeaderKey eKey) noexcept
{
    return eKey < MDX_KEY_NONE ? text.find(kKeys[eKey]) : std::string_view::npos;
}

bool IsMDXType(char cType) noexcept
{
    return cType == '4' || cType == '8' || cType == 'A' || cType == 'N' || cType == 'O';
}

eMDXHeaderLine ReadMDXHeaderLine(std::string& strLine, CMDXHeader* pHeader, CMDXHeaderLine* pLine)
{
    // The keys are stored in upper case, so this has to precede the search. It changes the values
    // too: "typ:=a" yields type 'A', and a letter given as separator is stored in upper case.
    UpperCase(strLine);
    const std::string_view text = MDXLineText(strLine);
    CMDXHeaderLine line;
    // This view points into strLine, so the line's texts last only until the caller changes that
    // string.
    line.m_strText = text;
    std::size_t nAt = std::string_view::npos;
    std::int32_t nKey = MDX_KEY_TYP;
    // The order of the keys decides, not their position: "LEN:=5 DIM:=3" is read as DIM with 3,
    // and its LEN is ignored.
    for (; nKey < MDX_KEY_NONE; ++nKey) {
        nAt = text.find(kKeys[nKey]);
        if (nAt != std::string_view::npos) break;
    }
    line.m_eKey = static_cast<eMDXHeaderKey>(nKey);
    // A line without a key leaves *pHeader untouched and counts as read, so free text may stand
    // between the keys.
    if (nAt == std::string_view::npos) {
        if (pLine != nullptr) *pLine = line;
        return MDX_HEADER_LINE_READ;
    }

    // For "DIM:=12" the key is at 0 and the value at 5; a count read to its end puts m_nCountEnd
    // at 7.
    const std::size_t nValue = nAt + kKeys[nKey].size();
    line.m_nKeyAt = nAt;
    line.m_nValueAt = nValue;
    // The character right after the key; the terminating zero when the key ends the text.
    const char cValue = nValue < text.size() ? text[nValue] : '\0';
    const char* pValue = text.data() + nValue;
    const char* pEnd = text.data() + text.size();
    // Stays at the value's start for keys without a count, so m_nCountEnd then equals m_nValueAt.
    const char* pCountEnd = pValue;
    eMDXHeaderLine eRead = MDX_HEADER_LINE_READ;
    switch (nKey) {
        case MDX_KEY_TYP:
            // Stored before the test, because ReadMDXHeader copies the refused character from here
            // into its result.
            pHeader->m_cType = cValue;
            if (!IsMDXType(cValue)) eRead = MDX_HEADER_LINE_INVALID_TYPE;
            break;
        case MDX_KEY_DIM:
            line.m_bCountRead = AtoiCount(pValue, pEnd, &pHeader->m_nChannels, &pCountEnd);
            // A row must supply frequency, amplitude and phase, so "DIM:=2" is refused and
            // "DIM:=3" accepted.
            if (!line.m_bCountRead || pHeader->m_nChannels < kTableColumns) {
                eRead = MDX_HEADER_LINE_TOO_FEW_CHANNELS;
            }
            break;
        case MDX_KEY_LEN:
            line.m_bCountRead = AtoiCount(pValue, pEnd, &pHeader->m_nCount, &pCountEnd);
            if (!line.m_bCountRead || pHeader->m_nCount == 0) eRead = MDX_HEADER_LINE_NO_DATA;
            break;
        case MDX_KEY_SEP:
            // With nothing after the key this stores a zero byte in place of the default ';'.
            pHeader->m_cSeparator = cValue;
            break;
        // Only "END:=" gets here, since lines without a key have already returned.
        default:
            eRead = MDX_HEADER_LINE_END;
            break;
    }
    if (pLine != nullptr) {
        line.m_nCountEnd = static_cast<std::size_t>(pCountEnd - text.data());
        *pLine = line;
    }
    return eRead;
}

CMDXResult ReadMDXHeader(const char* szFileName, CMDXHeader* pHeader, CMDXObserver* pObserver,
                         CMDXReporter* pReporter)
{
    *pHeader = CMDXHeader();
    return ReadMDXFile<CTextFile>(
        szFileName, pObserver, pReporter, [&](CTextFile& file, CMDXResult& result) {
            std::string strLine;
            std::string strAsRead;
            CMDXHeaderLine line;
            std::uint64_t nLine = 0;
            while (file.ReadString(strLine)) {
                ++nLine;
                bool bAsRead = false;
                // The copy must be taken now, as the next call upper-cases strLine in place.
                if (pObserver != nullptr) bAsRead = CopyForObserver(strLine, strAsRead);
                const eMDXHeaderLine eRead =
                    ReadMDXHeaderLine(strLine, pHeader, pObserver != nullptr ? &line : nullptr);
                if (pObserver != nullptr) {
                    line.m_nLine = nLine;
                    line.m_strAsRead = bAsRead ? std::string_view(strAsRead) : line.m_strText;
                    pObserver->OnHeaderLine(line, *pHeader);
                }
                switch (eRead) {
                    case MDX_HEADER_LINE_READ:
                        break;
                    case MDX_HEADER_LINE_END: {
                        // Taken right after the "END:=" line, so it is where the data begins. The
                        // exception below reaches ReadMDXFile's handler and becomes an access
                        // error, unlike the refusals, which return false with their own message.
                        const std::uint64_t nOffset = file.GetPosition();
                        // A data block beyond 4 GiB cannot be addressed by the 32-bit offset.
                        if (nOffset > 0xFFFFFFFFu) throw CFileException(CFileException::generic);
                        pHeader->m_nDataOffset = static_cast<std::uint32_t>(nOffset);
                        return true;
                    }
                    case MDX_HEADER_LINE_INVALID_TYPE:
                        result.m_eMessage = MDX_MESSAGE_INVALID_TYPE;
                        result.m_cType = pHeader->m_cType;
                        result.m_nLine = nLine;
                        return false;
                    case MDX_HEADER_LINE_TOO_FEW_CHANNELS:
                        result.m_eMessage = MDX_MESSAGE_TOO_FEW_CHANNELS;
                        result.m_nLine = nLine;
                        return false;
                    case MDX_HEADER_LINE_NO_DATA:
                        result.m_eMessage = MDX_MESSAGE_NO_DATA;
                        result.m_nLine = nLine;
                        return false;
                }
            }
            // The file ended without "END:=": this succeeds too, with the data offset still 0 and
            // absent keys at their defaults.
            return true;
        });
}
