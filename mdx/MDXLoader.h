// LoadMDXTable: turns the MDX file an instance names into its coefficient table, without
// a host: the host's directory comes from the caller, and the result says what the host
// is to be told.
#ifndef HARMONODE_MDX_MDXLOADER_H
#define HARMONODE_MDX_MDXLOADER_H

#include "mdx/MDXData.h"
#include "mdx/MDXFileName.h"
#include "mdx/MDXResult.h"

class CMDXObserver;

// Resolves szFileName in place (a buffer of 260 characters holding 1 to 259; the host
// directory asked of pfnHostDirectory only when the name needs it), reads the MDX header,
// creates the table and stores it in *ppMDXData as soon as it exists (before its rows
// are allocated), then has the data block reader fill it. Header and data are read
// through two openings, the header file closed before the data file is opened.
// pObserver, when given, hears what the header and data readers accept silently;
// pReporter, when given, hears of a refusal the moment it is found.
CMDXResult LoadMDXTable(char* szFileName, HostDirectoryFct pfnHostDirectory, void* pContext,
                        CMDXData** ppMDXData, CMDXObserver* pObserver, CMDXReporter* pReporter);

#endif
