// CWinApp: the class library's application object. A model library derives its own and
// defines one instance of it at namespace scope; it has no behaviour of its own here.
#ifndef HARMONODE_PLATFORM_APPLICATION_H
#define HARMONODE_PLATFORM_APPLICATION_H

class CWinApp {
public:
    explicit CWinApp(const char* szAppName = nullptr) noexcept : m_pszAppName(szAppName) {}
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const char* m_pszAppName;
};

#endif
