/* The code model interface gives a code model function no way to fail: ngspice's
   MIFload always succeeds, and a code model meets its parameters first at its first
   load, inside the analysis' operating point, where a failure is reported as a time step
   too small. harmonode.cm therefore puts its own setup and load functions into its
   device entry:

   - setup runs MIFsetup and then opens every harmonode device's instance (parameters,
     MDX file, library). A device that cannot run makes the setup fail, and ngspice stops
     before the analysis begins, with the device's own message above its
     "run simulation(s) aborted".
   - load runs MIFload and turns a load in which a device could not run into an error of
     the load, as a built-in device reports one. ngspice then stops the analysis and says
     so. */

#include "DeviceGuard.h"

#include "CodeModelSource.h"

#include "ngspice/devdefs.h"
#include "ngspice/ngspice.h"
#include "ngspice/sperror.h"

/* The device entry cmpp writes from ifspec.ifs, and dlmain.c's MIFsetup and MIFload. */
extern SPICEdev cm_harmonode_info;
extern int MIFsetup(SMPmatrix* matrix, GENmodel* model, CKTcircuit* circuit, int* states);
extern int MIFload(GENmodel* model, CKTcircuit* circuit);

static int harmonode_failed;

void harmonode_load_failed(CKTcircuit* circuit)
{
    harmonode_failed = 1;
    circuit->CKTnumGminSteps = 0;
    circuit->CKTnumSrcSteps = 0;
}

static int harmonode_setup(SMPmatrix* matrix, GENmodel* models, CKTcircuit* circuit, int* states)
{
    MIFmodel* model;
    MIFinstance* here;
    int can_run = 1;
    int status = MIFsetup(matrix, models, circuit, states);
    if (status != OK) {
        return status;
    }
    harmonode_source_checks_begin();
    for (model = (MIFmodel*)models; model != NULL; model = MIFnextModel(model)) {
        for (here = MIFinstances(model); here != NULL; here = MIFnextInstance(here)) {
            /* What the code model function sees of the device, as ngspice hands it over
               at a load. */
            Mif_Private_t device;
            memset(&device, 0, sizeof device);
            device.num_conn = here->num_conn;
            device.conn = here->conn;
            device.num_param = here->num_param;
            device.param = here->param;
            device.num_inst_var = here->num_inst_var;
            device.inst_var = here->inst_var;
            device.callback = &here->callback;
            if (!harmonode_device_setup(&device, here->MIFname)) {
                can_run = 0;
            }
        }
    }
    return can_run ? OK : E_PARMVAL;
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
__attribute__((constructor)) static void harmonode_install_device_guard(void)
{
    cm_harmonode_info.DEVsetup = harmonode_setup;
    cm_harmonode_info.DEVload = harmonode_load;
}
