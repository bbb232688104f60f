// Bounded string operations with the bounds and results of the C runtime's secure functions
// (_strlwr_s, strcpy_s, strcat_s, _splitpath_s, _makepath_s), our own on every platform.
//
// The Windows runtime's versions end the process through its invalid-parameter handler
// when a text does not fit; these return an error code instead, so that a name too long
// for its buffers becomes an ordinary failure. Every size counts the terminating zero.
// Results: 0 on success, EINVAL for a missing or unterminated argument, ERANGE when the
// result does not fit (the destination then holds an empty text).
#ifndef HARMONODE_PLATFORM_BOUNDEDSTRING_H
#define HARMONODE_PLATFORM_BOUNDEDSTRING_H

#include <cstddef>

// Converts the letters A to Z of szText (zero-terminated within nSize bytes) to a to z.
int StrLwrS(char* szText, std::size_t nSize) noexcept;

// Copies szSource into szDest (nSize bytes).
int StrCpyS(char* szDest, std::size_t nSize, const char* szSource) noexcept;

// Appends szSource to the text in szDest (nSize bytes).
int StrCatS(char* szDest, std::size_t nSize, const char* szSource) noexcept;

// Splits a path into drive, directory, name and extension. A part's buffer may be null
// (with size 0) when the part is not wanted. bDriveLetters: the first two characters are
// the drive when the second is a colon (Windows); without drive letters the drive is
// always empty. The directory runs up to and including the last slash or backslash; the
// extension from the last point after it, the point included. When any wanted part does
// not fit, every wanted part is left empty and ERANGE is returned.
int SplitPathS(const char* szPath, char* szDrive, std::size_t nDriveSize, char* szDirectory,
               std::size_t nDirectorySize, char* szName, std::size_t nNameSize, char* szExtension,
               std::size_t nExtensionSize, bool bDriveLetters) noexcept;

// Builds szPath (nSize bytes) from the parts, any of which may be null or empty: the
// drive (a colon is added when it lacks one), the directory (a backslash is added when it
// does not end in a slash or backslash), the name, the extension (a point is added in
// front when it lacks one). Parts that come from SplitPathS join as a plain concatenation.
int MakePathS(char* szPath, std::size_t nSize, const char* szDrive, const char* szDirectory,
              const char* szName, const char* szExtension) noexcept;

#endif
