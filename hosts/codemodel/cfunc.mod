/* The code model function of "harmonode": at each load of an A-device it hands the
   Harmonode instance (CodeModelSource.h) ngspice's time and the port's voltages and
   current, and drives the port with the source value e(t) the instance returns.

   The instance is opened when ngspice sets the circuit up (DeviceGuard.c), before any
   analysis, with the netlist's folder as its host directory (ngspice's input path; the
   current folder when ngspice has none), and closed by the destroy callback when ngspice
   frees the device or sets it up anew (reset, a new circuit, another run, quit). A transient tells the instance of an accepted time point when ngspice loads the
   device for the next one: T(1), the last accepted time, then equals the time the
   instance evaluated last. At the operating point the value is e(0). In an AC analysis
   the source is the small-signal magnitude "ac" (0 by default) with phase 0.

   A device that cannot start makes the setup fail, which stops ngspice before the
   analysis; one whose later call fails sends its message once and marks the load as
   failed (DeviceGuard.c), which stops the analysis. */

#include "CodeModelSource.h"
#include "DeviceGuard.h"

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

/* During the setup ngspice has no current instance either: the messages name the device
   being opened, as ngspice's own cm_message_send does at a load. */
static const char *harmonode_device_in_setup;

static void harmonode_print_for_device(const char *text)
{
    /* ngspice's output stream is not set up yet: its messages go to stdout then too. */
    printf("\nInstance: %s   Message: %s\n", harmonode_device_in_setup, text);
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

/* Opens the device's instance anew, its messages going to message. */
static void harmonode_open(ARGS, HarmonodeCodeModelMessage message)
{
    struct HarmonodeCodeModelSettings settings;
    Mif_Port_Type_t type = mif_private->conn[0]->port[0]->type;
    if (STATIC_VAR(source) != NULL) {
        harmonode_source_close((HarmonodeCodeModelSource *) STATIC_VAR(source), message);
        STATIC_VAR(source) = NULL;
    }
    settings.ch = harmonode_text(PARAM(ch));
    settings.file = harmonode_text(PARAM(file));
    settings.type = harmonode_text(PARAM(type));
    settings.lib = harmonode_text(PARAM(lib));
    settings.check = harmonode_text(PARAM(check));
    settings.host_directory = cm_get_path();
    settings.port_kind = (type == MIF_CURRENT || type == MIF_DIFF_CURRENT)
                             ? HARMONODE_PORT_CURRENT : HARMONODE_PORT_VOLTAGE;
    settings.message = message;
    STATIC_VAR(source) = harmonode_source_open(&settings);
    harmonode_source_set_message((HarmonodeCodeModelSource *) STATIC_VAR(source),
                                 harmonode_send);
    CALLBACK = cm_harmonode_callback;
}

int harmonode_device_setup(ARGS, const char *name)
{
    harmonode_device_in_setup = name;
    harmonode_open(mif_private, harmonode_print_for_device);
    return !harmonode_source_failed((HarmonodeCodeModelSource *) STATIC_VAR(source));
}

void cm_harmonode(ARGS)
{
    Mif_Port_Data_t *port = mif_private->conn[0]->port[0];
    Mif_Port_Type_t type = port->type;
    int is_current = type == MIF_CURRENT || type == MIF_DIFF_CURRENT;
    CKTcircuit *circuit = cm_get_circuit();
    HarmonodeCodeModelSource *source;
    double value = 0.0;

    /* Opened by the setup; a device that ngspice loads without one opens here. */
    if (INIT && STATIC_VAR(source) == NULL) {
        harmonode_open(mif_private, harmonode_send);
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
