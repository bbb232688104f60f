/* Opening the harmonode devices before an analysis, and stopping an analysis when a
   harmonode device cannot run. */
#ifndef HARMONODE_HOSTS_CODEMODEL_DEVICEGUARD_H
#define HARMONODE_HOSTS_CODEMODEL_DEVICEGUARD_H

#include "ngspice/cktdefs.h"
#include "ngspice/mifdefs.h"

/* Marks the current load of the harmonode devices as failed: ngspice's load of this
   device type returns an error, which ends the analysis with that error. The circuit's
   gmin and source stepping are switched off: no operating point can be found without the
   device, and ngspice would otherwise try each step before it gives up. */
void harmonode_load_failed(CKTcircuit* circuit);

/* Opens the instance of one device (cfunc.mod) when ngspice sets the circuit up; the
   device's name is for its messages. Returns nonzero when the device can run. */
int harmonode_device_setup(Mif_Private_t* device, const char* name);

#endif
