// CHarmonodeApp: the library's application object. It has no behaviour of its own; like
// the class catalogue entry of CMDXData it exists so that the class library's module
// start-up finds what it expects while the library is loaded.
#ifndef HARMONODE_PLUGIN_HARMONODEAPP_H
#define HARMONODE_PLUGIN_HARMONODEAPP_H

#include "platform/Application.h"

class CHarmonodeApp : public CWinApp {
public:
    CHarmonodeApp() noexcept : CWinApp("Harmonode") {}
};

// The one application object of the loaded library.
extern const CHarmonodeApp theApp;

#endif
