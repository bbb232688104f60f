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

    // Reads up to nValues values of nWidth bytes each into pData, as that many reads of
    // one value would, in one pass; returns the bytes delivered. Fewer arrive at the end
    // of the file (the last value then cut short, or none at all) and when the fault seam
    // makes the read of a value fail: the values before it are delivered, and the next
    // read raises the failure (a close raises it when no read follows). Raises
    // CFileException on a failed read.
    std::size_t ReadValues(void* pData, std::size_t nWidth, std::size_t nValues);

private:
    // Copies up to nBytes from the buffer and the file into pOut; how many arrived.
    std::size_t Take(char* pOut, std::size_t nBytes);
};

#endif
