// What the library's start-up leaves behind: the catalogue entry of the table class and
// the application object.
#include "mdx/MDXData.h"
#include "plugin/HarmonodeApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Looks up two things that must exist before a test runs: the table class by its name, from which
// an empty table is then created, and the global application object with its name.
TEST(Startup, EntersTheTableClassIntoTheCatalogue)
{
    const CRuntimeClass* entry = FindRuntimeClass("CMDXData");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->m_lpszClassName, "CMDXData");
    EXPECT_EQ(entry->m_wSchema, 0u);
    EXPECT_EQ(entry->m_pBaseClass, &CObject::classCObject);
    std::unique_ptr<CObject> made(entry->CreateObject());
    ASSERT_NE(made, nullptr);
    // The object's class is the catalogue entry itself, which makes the cast below valid.
    EXPECT_EQ(made->GetRuntimeClass(), entry);
    const auto* table = static_cast<const CMDXData*>(made.get());
    EXPECT_EQ(table->m_nCount, 0u);
    EXPECT_EQ(table->m_pdFrequency, nullptr);
}

TEST(Startup, ConstructsTheApplicationObject)
{
    const CWinApp& app = theApp;
    ASSERT_NE(app.m_pszAppName, nullptr);
    EXPECT_EQ(std::string(app.m_pszAppName), "Harmonode");
}

}  // namespace
