// One reading of an MDX file, as the header and both data block readers do it: open it
// with writing by others denied, read it, close it, and turn every way this can fail into
// the one result that names the file. The file is closed on every path.
#ifndef HARMONODE_MDX_MDXFILEREADING_H
#define HARMONODE_MDX_MDXFILEREADING_H

#include "mdx/MDXObserver.h"
#include "mdx/MDXResult.h"
#include "platform/Exceptions.h"

// CFile is CTextFile or CBinaryFile. read(file, result) reads what it needs and returns
// true, or sets the refusal in result and returns false; pReporter hears of it before the
// file is released. File-access errors raised while the file is open (reading, closing,
// memory inside them) become MDX_MESSAGE_ACCESS_ERROR, reported once the file is released.
template <class CFile, class Read>
CMDXResult ReadMDXFile(const char* szFileName, CMDXObserver* pObserver, CMDXReporter* pReporter,
                       Read read)
{
    CMDXResult result;
    result.m_szFileName = szFileName;
    CFile file;
    const bool bOpened = file.Open(szFileName);
    if (pObserver != nullptr) {
        pObserver->OnOpen(szFileName, file.GetOpenFailure(), file.GetOpenError());
    }
    if (!bOpened) {
        result.m_eMessage = MDX_MESSAGE_CANNOT_OPEN;
        if (pReporter != nullptr) pReporter->OnRefused(result);
        return result;
    }
    try {
        if (!read(file, result)) {
            if (pReporter != nullptr) pReporter->OnRefused(result);
            file.Abort();
            return result;
        }
        file.Close();
    } catch (const CException& exception) {
        file.Abort();
        result = CMDXResult();
        result.m_szFileName = szFileName;
        result.m_eMessage = MDX_MESSAGE_ACCESS_ERROR;
        result.m_bOutOfMemory = dynamic_cast<const CMemoryException*>(&exception) != nullptr;
        if (pReporter != nullptr) pReporter->OnRefused(result);
    }
    return result;
}

#endif
