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

// The same reading for a program that judges the rows without keeping them: the same
// refusals, the same observer callbacks, and the rows told to the observer as they are read
// (CMDXObserver::OnRows) while only a window of kMDXWindowRows of them is held. The table
// for all rows is still asked for as LoadMDXTable asks, so that a table the library cannot
// have is refused alike, and given back at once, before any of its memory is touched. A
// window that cannot be had raises CMemoryException; whatever the observer raises passes
// out, the files closed.
CMDXResult StreamMDXTable(char* szFileName, HostDirectoryFct pfnHostDirectory, void* pContext,
                          CMDXObserver& observer, CMDXReporter* pReporter);

#endif
