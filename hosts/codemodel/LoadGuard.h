/* Stopping an analysis when a harmonode device cannot run. */
#ifndef HARMONODE_HOSTS_CODEMODEL_LOADGUARD_H
#define HARMONODE_HOSTS_CODEMODEL_LOADGUARD_H

/* Marks the current load of the harmonode devices as failed: ngspice's load of this
   device type returns an error, which ends the analysis with that error. */
void harmonode_load_failed(void);

#endif
