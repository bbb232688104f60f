/* The code model interface gives a code model function no way to fail: ngspice's
   MIFload always succeeds. harmonode.cm therefore puts its own load function into its
   device entry (the one ngspice calls for every load of a harmonode device): it runs
   MIFload and turns a load in which a device could not run into an error of the load,
   as a built-in device reports one. ngspice then stops the analysis and says so. */

#include "LoadGuard.h"

#include "ngspice/devdefs.h"
#include "ngspice/ngspice.h"
#include "ngspice/sperror.h"

/* The device entry cmpp writes from ifspec.ifs, and dlmain.c's MIFload. */
extern SPICEdev cm_harmonode_info;
extern int MIFload(GENmodel* model, CKTcircuit* circuit);

static int harmonode_failed;

void harmonode_load_failed(CKTcircuit* circuit)
{
    harmonode_failed = 1;
    circuit->CKTnumGminSteps = 0;
    circuit->CKTnumSrcSteps = 0;
}

static int harmonode_load(GENmodel* model, CKTcircuit* circuit)
{
    int status;
    harmonode_failed = 0;
    status = MIFload(model, circuit);
    if (status == OK && harmonode_failed) {
        return E_BADPARM;
    }
    return status;
}

/* Runs when ngspice loads harmonode.cm, before it reads the device table. */
__attribute__((constructor)) static void harmonode_install_load_guard(void)
{
    cm_harmonode_info.DEVload = harmonode_load;
}
