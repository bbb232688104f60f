/*
 * Cuts, joins and lower-cases zero-terminated text in buffers whose size the caller gives.
 * Copying, appending and path building go through AppendPart, which refuses a part before writing
 * any of it; splitting finds its cut points first and then copies each part with StorePart. On a
 * refusal the public functions empty the destination before returning ERANGE, so a caller does not
 * see a truncated text. Nothing here allocates or keeps state between calls.
 */
#include "platform/BoundedString.h"

#include "platform/CCharacters.h"

#include <cerrno>
#include <cstring>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Appends nLength bytes of szPart at *pnUsed; false when the zero would no longer fit.
bool AppendPart(char* szPath, std::size_t nSize, std::size_t* pnUsed, const char* szPart,
                std::size_t nLength)
{
    // Callers keep *pnUsed below nSize, so the subtraction cannot wrap. Equality is refused too,
    // since the zero needs a byte: with nSize 8 and 5 used, 2 characters fit and 3 do not.
    if (nLength >= nSize - *pnUsed) return false;
    std::memcpy(szPath + *pnUsed, szPart, nLength);
    *pnUsed += nLength;
    szPath[*pnUsed] = '\0';
    return true;
}

// Copies [pBegin, pEnd) into a part's buffer; a null buffer means the part is not wanted.
bool StorePart(char* szPart, std::size_t nSize, const char* pBegin, const char* pEnd)
{
    if (szPart == nullptr) return true;
    const std::size_t nLength = static_cast<std::size_t>(pEnd - pBegin);
    if (nLength >= nSize) return false;
    std::memcpy(szPart, pBegin, nLength);
    szPart[nLength] = '\0';
    return true;
}

void ClearPart(char* szPart, std::size_t nSize)
{
    if (szPart != nullptr && nSize != 0) szPart[0] = '\0';
}

}  // namespace

int StrLwrS(char* szText, std::size_t nSize) noexcept
{
    if (szText == nullptr || nSize == 0) return EINVAL;
    // The search stops at nSize, so a text without a zero is not read past its buffer; it is
    // emptied instead.
    const void* pEnd = std::memchr(szText, '\0', nSize);
    if (pEnd == nullptr) {
        szText[0] = '\0';
        return EINVAL;
    }
    for (char* p = szText; p != pEnd; ++p) *p = ToLowerC(*p);
    return 0;
}

int StrCpyS(char* szDest, std::size_t nSize, const char* szSource) noexcept
{
    if (szDest == nullptr || nSize == 0) return EINVAL;
    if (szSource == nullptr) {
        szDest[0] = '\0';
        return EINVAL;
    }
    std::size_t nUsed = 0;
    szDest[0] = '\0';
    if (!AppendPart(szDest, nSize, &nUsed, szSource, std::strlen(szSource))) {
        szDest[0] = '\0';
        return ERANGE;
    }
    return 0;
}

int StrCatS(char* szDest, std::size_t nSize, const char* szSource) noexcept
{
    if (szDest == nullptr || nSize == 0) return EINVAL;
    const void* pEnd = std::memchr(szDest, '\0', nSize);
    if (szSource == nullptr || pEnd == nullptr) {
        szDest[0] = '\0';
        return EINVAL;
    }
    // The old text's length is the starting offset, so the first appended byte overwrites its
    // zero.
    std::size_t nUsed = static_cast<std::size_t>(static_cast<const char*>(pEnd) - szDest);
    if (!AppendPart(szDest, nSize, &nUsed, szSource, std::strlen(szSource))) {
        szDest[0] = '\0';
        return ERANGE;
    }
    return 0;
}

int SplitPathS(const char* szPath, char* szDrive, std::size_t nDriveSize, char* szDirectory,
               std::size_t nDirectorySize, char* szName, std::size_t nNameSize, char* szExtension,
               std::size_t nExtensionSize, bool bDriveLetters) noexcept
{
    const bool bBadBuffers = (szDrive != nullptr && nDriveSize == 0) ||
                             (szDirectory != nullptr && nDirectorySize == 0) ||
                             (szName != nullptr && nNameSize == 0) ||
                             (szExtension != nullptr && nExtensionSize == 0);
    if (szPath == nullptr || bBadBuffers) return EINVAL;

    const char* pDrive = szPath;
    const char* pDirectory = szPath;
    // The first character is tested before the second, so an empty path is not read past its zero.
    // "C:\a.b\c.txt" gives "C:" as drive, and the scans below start at the backslash.
    if (bDriveLetters && szPath[0] != '\0' && szPath[1] == ':') pDirectory = szPath + 2;
    const char* pEnd = pDirectory + std::strlen(pDirectory);

    const char* pName = pDirectory;
    for (const char* p = pDirectory; p != pEnd; ++p) {
        if (IsSeparator(*p)) pName = p + 1;
    }
    const char* pExtension = pEnd;
    // Searching backwards gives the last point, and stopping at pName keeps a point in a directory
    // out of it: "a.b\c" has no extension. A name such as ".cfg" is all extension, with an empty
    // name.
    for (const char* p = pEnd; p != pName;) {
        if (*--p == '.') {
            pExtension = p;
            break;
        }
    }

    // The four ranges meet end to end, so the stored parts joined again give szPath. A failure
    // stops the chain with earlier parts already written, which is why all of them are cleared
    // below.
    if (StorePart(szDrive, nDriveSize, pDrive, pDirectory) &&
        StorePart(szDirectory, nDirectorySize, pDirectory, pName) &&
        StorePart(szName, nNameSize, pName, pExtension) &&
        StorePart(szExtension, nExtensionSize, pExtension, pEnd)) {
        return 0;
    }
    ClearPart(szDrive, nDriveSize);
    ClearPart(szDirectory, nDirectorySize);
    ClearPart(szName, nNameSize);
    ClearPart(szExtension, nExtensionSize);
    return ERANGE;
}

int MakePathS(char* szPath, std::size_t nSize, const char* szDrive, const char* szDirectory,
              const char* szName, const char* szExtension) noexcept
{
    if (szPath == nullptr || nSize == 0) return EINVAL;
    std::size_t nUsed = 0;
    szPath[0] = '\0';
    bool bFits = true;
    if (szDrive != nullptr && szDrive[0] != '\0') {
        bFits = AppendPart(szPath, nSize, &nUsed, szDrive, std::strlen(szDrive));
        // The drive is not empty here, so nUsed is at least 1 and the index is valid.
        if (bFits && szPath[nUsed - 1] != ':') bFits = AppendPart(szPath, nSize, &nUsed, ":", 1);
    }
    if (bFits && szDirectory != nullptr && szDirectory[0] != '\0') {
        const std::size_t nLength = std::strlen(szDirectory);
        bFits = AppendPart(szPath, nSize, &nUsed, szDirectory, nLength);
        if (bFits && !IsSeparator(szDirectory[nLength - 1])) {
            bFits = AppendPart(szPath, nSize, &nUsed, "\\", 1);
        }
    }
    if (bFits && szName != nullptr) {
        bFits = AppendPart(szPath, nSize, &nUsed, szName, std::strlen(szName));
    }
    if (bFits && szExtension != nullptr && szExtension[0] != '\0') {
        if (szExtension[0] != '.') bFits = AppendPart(szPath, nSize, &nUsed, ".", 1);
        if (bFits) bFits = AppendPart(szPath, nSize, &nUsed, szExtension, std::strlen(szExtension));
    }
    if (!bFits) {
        szPath[0] = '\0';
        return ERANGE;
    }
    return 0;
}
