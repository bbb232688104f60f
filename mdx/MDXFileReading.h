// One reading of an MDX file, as the header and both data block readers do it: open it
// with writing by others denied, read it, close it, and turn every way this can fail into
// one message to the host. The file is closed on every path.
#ifndef HARMONODE_MDX_MDXFILEREADING_H
#define HARMONODE_MDX_MDXFILEREADING_H

#include "host/VantorixUser.h"
#include "mdx/MDXMessages.h"
#include "platform/Exceptions.h"

#include <cstdint>

// CFile is CTextFile or CBinaryFile. read(file) reads what it needs and returns true, or
// reports its own failure and returns false. File-access errors raised while the file is
// open (reading, closing, memory inside them) are reported here. Returns 1 or 0.
template <class CFile, class Read>
std::int32_t ReadMDXFile(CModUser* pInstance, const char* szFileName, Read read)
{
    CFile file;
    if (!file.Open(szFileName)) {
        ReportCannotOpen(pInstance, szFileName);
        return 0;
    }
    try {
        if (!read(file)) {
            file.Abort();
            return 0;
        }
        file.Close();
    } catch (const CException&) {
        file.Abort();
        ReportAccessError(pInstance, szFileName);
        return 0;
    }
    return 1;
}

#endif
