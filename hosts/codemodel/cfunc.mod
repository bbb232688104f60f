/* The code model function of "harmonode": at each load of an A-device it hands the
   Harmonode instance (CodeModelSource.h) ngspice's time and the port's voltages and
   current, and drives the port with the source value e(t) the instance returns.

   The instance is opened on the device's first load (INIT), with the netlist's folder as
   its host directory (ngspice's input path; the current folder when ngspice has none),
   and closed by the destroy callback when ngspice frees the device (reset, a new circuit,
   quit). A transient tells the instance of an accepted time point when ngspice loads the
   device for the next one: T(1), the last accepted time, then equals the time the
   instance evaluated last. At the operating point the value is e(0). In an AC analysis
   the source is the small-signal magnitude "ac" (0 by default) with phase 0.

   A device that cannot run (its initialisation failed, or a later call) sends its
   message once and marks the load as failed (LoadGuard.c), which stops the analysis. */

#include "CodeModelSource.h"
#include "LoadGuard.h"

#include <stddef.h>

static void harmonode_send(const char *text)
{
    cm_message_send((char *) text);
}

/* After the device is gone ngspice has no instance to name in a message. */
static void harmonode_print(const char *text)
{
    fprintf(cm_stream_out(), "%s\n", text);
}

static void cm_harmonode_callback(ARGS, Mif_Callback_Reason_t reason)
{
    if (reason == MIF_CB_DESTROY) {
        harmonode_source_close((HarmonodeCodeModelSource *) STATIC_VAR(source), harmonode_print);
        STATIC_VAR(source) = NULL;
        /* ngspice may call the callback again when it frees the device after an unsetup. */
        CALLBACK = NULL;
    }
}

/* A text parameter, or NULL when it is blank (its default: not given). */
static const char *harmonode_text(const char *text)
{
    const char *c;
    if (text == NULL) {
        return NULL;
    }
    for (c = text; *c != '\0'; ++c) {
        if (*c != ' ' && *c != '\t') {
            return text;
        }
    }
    return NULL;
}

static void harmonode_open(ARGS, Mif_Port_Type_t type)
{
    struct HarmonodeCodeModelSettings settings;
    settings.ch = harmonode_text(PARAM(ch));
    settings.type = harmonode_text(PARAM(type));
    settings.lib = harmonode_text(PARAM(lib));
    settings.host_directory = cm_get_path();
    settings.port_kind = (type == MIF_CURRENT || type == MIF_DIFF_CURRENT)
                             ? HARMONODE_PORT_CURRENT : HARMONODE_PORT_VOLTAGE;
    settings.message = harmonode_send;
    STATIC_VAR(source) = harmonode_source_open(&settings);
    CALLBACK = cm_harmonode_callback;
}

void cm_harmonode(ARGS)
{
    Mif_Port_Data_t *port = mif_private->conn[0]->port[0];
    Mif_Port_Type_t type = port->type;
    int is_current = type == MIF_CURRENT || type == MIF_DIFF_CURRENT;
    CKTcircuit *circuit = cm_get_circuit();
    HarmonodeCodeModelSource *source;
    double value = 0.0;

    if (INIT) {
        if (STATIC_VAR(source) != NULL) {
            harmonode_source_close((HarmonodeCodeModelSource *) STATIC_VAR(source),
                                   harmonode_send);
            STATIC_VAR(source) = NULL;
        }
        harmonode_open(mif_private, type);
    }
    source = (HarmonodeCodeModelSource *) STATIC_VAR(source);
    if (harmonode_source_failed(source)) {
        harmonode_load_failed(circuit);
        OUTPUT(out) = 0.0;
        return;
    }

    if (ANALYSIS == MIF_AC) {
        /* The code model interface leaves an output's AC right side alone: the
           magnitude goes where an independent source puts it. */
        double magnitude = PARAM(ac);
        if (is_current) {
            circuit->CKTrhs[port->smp_data.pos_node] -= magnitude;
            circuit->CKTrhs[port->smp_data.neg_node] += magnitude;
        } else {
            circuit->CKTrhs[port->smp_data.branch] += magnitude;
        }
        return;
    }

    if (ANALYSIS == MIF_TRAN) {
        harmonode_source_note_accepted(source, T(1));
    } else if (INIT || circuit->CKTmode & MODEINITJCT) {
        harmonode_source_new_analysis(source);
    }
    {
        double *solution = circuit->CKTrhsOld;
        double positive = solution[port->smp_data.pos_node];
        double negative = solution[port->smp_data.neg_node];
        double current = is_current ? 0.0 : solution[port->smp_data.branch];
        if (!harmonode_source_evaluate(source, ANALYSIS == MIF_TRAN ? TIME : 0.0, positive,
                                       negative, current, &value)) {
            harmonode_load_failed(circuit);
        }
    }
    OUTPUT(out) = value;
}
