// The names the model is known by and the texts it sends, each written once.
#ifndef HARMONODE_PLUGIN_MODELTEXTS_H
#define HARMONODE_PLUGIN_MODELTEXTS_H

// The definition name: declared by RegisterUserModel and compared by RegisterUMODELFct.
inline constexpr char kDefinitionName[] = "Harmonode";

// The pins, in the order that gives them the variable indices 0 and 1.
inline constexpr char kPinN1[] = "N1";
inline constexpr char kPinN2[] = "N2";

// The two parameters an instance reads.
inline constexpr char kParameterFile[] = "CH";
inline constexpr char kParameterKind[] = "TYPE";

// The two source kinds "TYPE" may name, compared without regard to case.
inline constexpr char kKindVoltage[] = "V_Src";
inline constexpr char kKindCurrent[] = "I_Src";

// The six outputs, in the order the time step writes them.
inline constexpr char kOutputEMF[] = "EMF";
inline constexpr char kOutputIS[] = "IS";
inline constexpr char kOutputV[] = "V";
inline constexpr char kOutputI[] = "I";
inline constexpr char kOutputdV[] = "dV";
inline constexpr char kOutputdI[] = "dI";

// Sent when "CH" or "TYPE" cannot be used.
inline constexpr char kMessageInvalidCall[] =
    "Fourier: Invalid UDC call. Required: MDX-file-path[, V_Src|I_Src].";

#endif
