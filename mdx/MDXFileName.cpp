/*
 * Turns the name in the caller's buffer into the name of the file to open. ResolveMDXFileName
 * splits it, swaps a pair's data extension for the header one, fills a missing directory through
 * the host callback and joins the parts again. For a pair, ToMDXDataFileName is meant to run
 * afterwards, on the resolved name.
 */
#include "mdx/MDXFileName.h"

#include "platform/CCharacters.h"

#include "platform/BoundedString.h"

#include <cstring>

namespace {

// szLower must already be lower case, since only szText is folded. The final comparison rejects
// prefixes: ".md" against ".mdk" stops at '\0' versus 'k'.
bool EqualsIgnoringCase(const char* szText, const char* szLower)
{
    for (; *szText != '\0' && *szLower != '\0'; ++szText, ++szLower) {
        if (ToLowerC(*szText) != *szLower) return false;
    }
    return *szText == *szLower;
}

struct CNameParts {
    char m_szDrive[kMaxDrive] = {};
    char m_szDirectory[kMaxDirectory] = {};
    char m_szName[kMaxName] = {};
    char m_szExtension[kMaxExtension] = {};
};

// The pair test: true for a header file ".mdk" or a data file ".mda"; the latter's
// extension becomes the header file's.
bool TakePairExtension(char* szExtension, ePathRules eRules)
{
    // Exact comparison is enough here because ResolveMDXFileName has lower-cased the whole name
    // before splitting it.
    if (eRules == PATH_RULES_WINDOWS) {
        if (std::strcmp(szExtension, ".mdk") == 0) return true;
        if (std::strcmp(szExtension, ".mda") != 0) return false;
        return StrCpyS(szExtension, kMaxExtension, ".mdk") == 0;
    }
    if (EqualsIgnoringCase(szExtension, ".mdk")) return true;
    if (!EqualsIgnoringCase(szExtension, ".mda")) return false;
    // Only the last letter differs between the two extensions, so ".MDA" becomes ".MDK" and ".mda"
    // becomes ".mdk".
    szExtension[3] = szExtension[3] == 'A' ? 'K' : 'k';
    return true;
}

}  // namespace

bool ResolveMDXFileName(char* szFileName, ePathRules eRules, HostDirectoryFct pfnHostDirectory,
                        void* pContext, bool* pbPair) noexcept
{
    const bool bWindows = eRules == PATH_RULES_WINDOWS;
    *pbPair = false;
    // Must come first: the string functions below need a terminating zero within the buffer.
    if (std::memchr(szFileName, '\0', kMaxPath) == nullptr) return false;
    if (bWindows && StrLwrS(szFileName, kMaxPath) != 0) return false;

    CNameParts parts;
    if (SplitPathS(szFileName, parts.m_szDrive, kMaxDrive, parts.m_szDirectory, kMaxDirectory,
                   parts.m_szName, kMaxName, parts.m_szExtension, kMaxExtension, bWindows) != 0) {
        return false;
    }
    *pbPair = TakePairExtension(parts.m_szExtension, eRules);

    // Without drive letters every name counts as having a drive.
    const bool bNeedsHost =
        parts.m_szDirectory[0] == '\0' || (bWindows && parts.m_szDrive[0] == '\0');
    // Without a callback, or when it returns 0, the name keeps the parts it came with.
    if (bNeedsHost && pfnHostDirectory != nullptr) {
        char szHost[kMaxPath] = {};
        if (pfnHostDirectory(pContext, szHost, static_cast<std::int32_t>(kMaxPath)) != 0) {
            szHost[kMaxPath - 1] = '\0';
            // The added separator makes the split count the last component as directory:
            // "/data/waves" would otherwise yield "waves" as a name.
            if (StrCatS(szHost, kMaxPath, bWindows ? "\\" : "/") != 0) return false;
            if (SplitPathS(szHost, parts.m_szDrive, kMaxDrive, parts.m_szDirectory, kMaxDirectory,
                           nullptr, 0, nullptr, 0, bWindows) != 0) {
                return false;
            }
        }
    }

    // Built aside first, so that a name too long leaves the buffer as resolved so far.
    char szResolved[kMaxPath];
    if (MakePathS(szResolved, kMaxPath, parts.m_szDrive, parts.m_szDirectory, parts.m_szName,
                  parts.m_szExtension) != 0) {
        return false;
    }
    std::memcpy(szFileName, szResolved, std::strlen(szResolved) + 1);
    return true;
}

void ToMDXDataFileName(char* szFileName) noexcept
{
    const std::size_t nLength = std::strlen(szFileName);
    if (nLength == 0) return;
    // Overwrites the last character unchecked, so call this only for a name resolved as a pair.
    char& cLast = szFileName[nLength - 1];
    cLast = cLast == 'K' ? 'A' : 'a';
}
