/* The Harmonode instance behind one A-device of the code model, as the C code model
   function (cfunc.mod) sees it. The C++ side (CodeModelSource.cpp) hosts the model
   library through the embedding layer of hosts/embedding; this header is plain C. */
#ifndef HARMONODE_HOSTS_CODEMODEL_CODEMODELSOURCE_H
#define HARMONODE_HOSTS_CODEMODEL_CODEMODELSOURCE_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HarmonodeCodeModelSource HarmonodeCodeModelSource;

/* Where the instance's messages and errors go: one line of text each. */
typedef void (*HarmonodeCodeModelMessage)(const char* text);

/* The port kinds the netlist can give the device. */
enum HarmonodePortKind { HARMONODE_PORT_VOLTAGE = 0, HARMONODE_PORT_CURRENT = 1 };

struct HarmonodeCodeModelSettings {
    const char* ch;             /* the model's ch, or null */
    const char* file;           /* the model's file (the MDX file as typed), or null */
    const char* type;           /* the model's type, or null */
    const char* lib;            /* the model's lib, or null: the library beside harmonode.cm */
    const char* check;          /* the model's check ("error", "warn", "off"), or null */
    const char* host_directory; /* where relative file names are taken from, or null */
    enum HarmonodePortKind port_kind;
    HarmonodeCodeModelMessage message;
};

/* Checks the MDX file (as check asks), loads the library (once for all instances using
   it), declares the model and initialises one instance. Never null unless memory runs
   out; when anything fails the reason has gone to settings->message and
   harmonode_source_failed says so. */
HarmonodeCodeModelSource* harmonode_source_open(const struct HarmonodeCodeModelSettings* settings);

/* From now on the source's messages go to message. */
void harmonode_source_set_message(HarmonodeCodeModelSource* source,
                                  HarmonodeCodeModelMessage message);

/* A new setup of the circuit begins: the findings on each MDX file are printed again,
   once for all devices that use it. */
void harmonode_source_checks_begin(void);

/* Nonzero when the instance could not be initialised or a later call failed. */
int harmonode_source_failed(const HarmonodeCodeModelSource* source);

/* A transient evaluation whose last accepted time point is last_accepted_time: the time
   point the instance evaluated last, if it is that one and not yet accepted, is accepted
   now (once), before anything else happens. */
void harmonode_source_note_accepted(HarmonodeCodeModelSource* source, double last_accepted_time);

/* A new analysis begins (its operating point): nothing of it is accepted yet. */
void harmonode_source_new_analysis(HarmonodeCodeModelSource* source);

/* One evaluation: the time, the pins' potentials and the port's current (for a voltage
   source its branch current; a current source's current is its own value). Writes the
   source value e(t) to *value and returns nonzero, or returns 0 (the message is out). */
int harmonode_source_evaluate(HarmonodeCodeModelSource* source, double time,
                              double positive_voltage, double negative_voltage, double current,
                              double* value);

/* The close callback (if the instance was initialised), and everything freed; the
   library is unloaded with its last instance. Messages go to message_after_close. */
void harmonode_source_close(HarmonodeCodeModelSource* source,
                            HarmonodeCodeModelMessage message_after_close);

#ifdef __cplusplus
}
#endif

#endif
