// LoadMDXFile: turns the MDX file an instance names into its coefficient table.
#ifndef HARMONODE_MDX_MDXLOADER_H
#define HARMONODE_MDX_MDXLOADER_H

#include "host/VantorixUser.h"
#include "mdx/MDXData.h"

#include <cstdint>

// Resolves szFileName in place (a buffer of 260 characters holding 1 to 259), reads the
// MDX header, creates the table and stores it in *ppMDXData as soon as it exists (before
// its rows are allocated), then has the data block reader fill it. Returns 1 when the
// table is loaded; 0 after a failure, which has been reported to the host in one line.
std::int32_t LoadMDXFile(CModUser* pInstance, char* szFileName, CMDXData** ppMDXData);

#endif
