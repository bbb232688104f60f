// A seam in the file layer through which tests make an open, a read or a close fail, the
// way a failing disk or network share would, without needing such a device.
//
// The hook is asked before every open, before every read request (a line of a text file,
// each value of a binary file) and before every close. Answering true makes that operation
// fail: an open then reports failure, a read or a close raises CFileException as a real
// failure would (a close still releases the file). The library never installs a hook.
#ifndef HARMONODE_PLATFORM_FILEFAULT_H
#define HARMONODE_PLATFORM_FILEFAULT_H

#include <cstdint>

enum eFileOperation : std::int32_t {
    FILE_OPERATION_OPEN = 0,
    FILE_OPERATION_READ = 1,
    FILE_OPERATION_CLOSE = 2,
};

// szFileName: the name the file was opened with; nPosition: the file's byte position.
typedef bool (*FileFaultHook)(eFileOperation eOperation, const char* szFileName,
                              std::uint64_t nPosition);

// Installs a hook (null: no faults). Returns the previous hook.
FileFaultHook SetFileFaultHook(FileFaultHook pHook) noexcept;

// True when a hook is installed: readers that take many values from one buffer ask the
// hook value by value only then.
bool IsFileFaultHookInstalled() noexcept;

// True when the installed hook asks for this operation to fail.
bool IsFileFaultInjected(eFileOperation eOperation, const char* szFileName,
                         std::uint64_t nPosition) noexcept;

#endif
