// CBinaryFile: a file read as raw bytes, with writing by others denied while it is open.
#ifndef HARMONODE_PLATFORM_BINARYFILE_H
#define HARMONODE_PLATFORM_BINARYFILE_H

#include "platform/ReadOnlyFile.h"

#include <cstddef>

class CBinaryFile : public CReadOnlyFile {
public:
    // Reads up to nBytes into pData; returns how many arrived (fewer only at the end of
    // the file). Raises CFileException on a failed read.
    std::size_t Read(void* pData, std::size_t nBytes);
};

#endif
