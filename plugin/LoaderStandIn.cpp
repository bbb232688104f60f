// Temporary: stands in for LoadMDXFile while mdx/ has no loader yet.
#include "mdx/MDXLoader.h"

std::int32_t LoadMDXFile(CModUser* pInstance, char* szFileName, CMDXData** ppMDXData)
{
    (void)szFileName;
    (void)ppMDXData;
    Report2Sim(pInstance, 0, "Fourier: loader not built yet.");
    return 0;
}
