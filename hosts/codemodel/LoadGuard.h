/* Stopping an analysis when a harmonode device cannot run. */
#ifndef HARMONODE_HOSTS_CODEMODEL_LOADGUARD_H
#define HARMONODE_HOSTS_CODEMODEL_LOADGUARD_H

#include "ngspice/cktdefs.h"

/* Marks the current load of the harmonode devices as failed: ngspice's load of this
   device type returns an error, which ends the analysis with that error. The circuit's
   gmin and source stepping are switched off: no operating point can be found without the
   device, and ngspice would otherwise try each step before it gives up. */
void harmonode_load_failed(CKTcircuit* circuit);

#endif
