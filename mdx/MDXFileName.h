// Resolution of an MDX file name in its buffer of 260 characters: the rules of Windows or
// of POSIX, chosen by the caller, so that both can be exercised on every platform. The
// library uses the Windows rules on Windows and the POSIX rules elsewhere. A pure function
// of the name and the host directory, so that programs checking MDX files for a host
// (harmonode-mdx check) open exactly the files the library opens.
//
// Windows: the whole name is lower-cased; a name without a drive or without a directory
// gets the host directory's drive and directory; the separator added to the host
// directory is a backslash; ".mdk" and ".mda" are compared exactly.
// POSIX: there are no drive letters, so only a name without a directory (a bare
// "wave.mdx") gets the host directory, with "/" added; a name with a directory, relative
// or absolute, stands as it is. File names are case-sensitive, so the case is kept and the
// extensions ".mdk" and ".mda" are compared in any case. Slash and backslash both split.
#ifndef HARMONODE_MDX_MDXFILENAME_H
#define HARMONODE_MDX_MDXFILENAME_H

#include <cstddef>
#include <cstdint>

enum ePathRules : std::int32_t {
    PATH_RULES_WINDOWS = 0,
    PATH_RULES_POSIX = 1,
};

#ifdef _WIN32
inline constexpr ePathRules kNativePathRules = PATH_RULES_WINDOWS;
#else
inline constexpr ePathRules kNativePathRules = PATH_RULES_POSIX;
#endif

// Capacities of the name buffer and of its parts, terminating zero included.
inline constexpr std::size_t kMaxPath = 260;
inline constexpr std::size_t kMaxDrive = 3;
inline constexpr std::size_t kMaxDirectory = 256;
inline constexpr std::size_t kMaxName = 256;
inline constexpr std::size_t kMaxExtension = 256;

// Asks the host for its directory: puts a zero-terminated directory into szBuffer
// (nSize bytes) and returns nonzero, or returns 0 when it has none.
typedef std::int32_t (*HostDirectoryFct)(void* pContext, char* szBuffer, std::int32_t nSize);

// Rewrites szFileName (a buffer of kMaxPath characters) into the name of the file to read:
// for a file pair the header file (".mda" becomes ".mdk") and *pbPair set. The host
// directory is asked for only when the name needs it. False when a part does not fit its
// buffer; szFileName then holds the name as far as it was resolved.
bool ResolveMDXFileName(char* szFileName, ePathRules eRules, HostDirectoryFct pfnHostDirectory,
                        void* pContext, bool* pbPair) noexcept;

// Turns a resolved header file name (".mdk") into the pair's data file name (".mda"),
// keeping the case of the extension's last letter.
void ToMDXDataFileName(char* szFileName) noexcept;

#endif
