// HarmonodeModel.h - the Harmonode model's contract with its hosts.
//
// VantorixUser.h says how a host and a model library talk; this header says what the one
// model of this library, "Harmonode", says in that talk. The library declares and uses
// exactly these names, numbers and layouts, and a host that drives it (a simulator, a
// test, a benchmark) reads them from here instead of spelling them out again.
//
// The model in short
//   * An ideal two-pin source between the pins "N1" and "N2": a voltage source or a
//     current source, as the parameter "TYPE" says, whose value e(t) is a Fourier series
//     read from the MDX file that the parameter "CH" names.
//   * The instance's equations use three variables: the potentials of "N1" and "N2" and
//     the source's own branch current. Variable i belongs to equation row i.
//   * The initialisation declares the matrix entries of its kind (below), once. At every
//     time point the time step writes the right sides 0, 0 and -e(t) into rows 0, 1 and
//     2, so a host reads the source value as e(t) = -r2, and it sets the six outputs.
//   * The save and restore callback writes and reads the table as one archive record
//     (below); nothing else of the instance is saved.
#ifndef HARMONODE_HOST_HARMONODEMODEL_H
#define HARMONODE_HOST_HARMONODEMODEL_H

#include "host/VantorixUser.h"

#include <cstddef>
#include <cstdint>

// --- names ---------------------------------------------------------------------------

// The model's definition name: declared by RegisterUserModel, carried by its instances.
inline constexpr char kDefinitionName[] = "Harmonode";

// The two pins, declared in this order, both of this nature.
inline constexpr char kPinN1[] = "N1";
inline constexpr char kPinN2[] = "N2";
inline constexpr char kPinNature[] = "ELECTRICAL";

// The parameter that names the MDX file (a file parameter, read as a file path).
inline constexpr char kParameterFile[] = "CH";
// The parameter that names the source kind (a text choice, read as text).
inline constexpr char kParameterKind[] = "TYPE";

// The two source kinds "TYPE" may name; the library compares them without regard to case.
inline constexpr char kKindVoltage[] = "V_Src";
inline constexpr char kKindCurrent[] = "I_Src";

// --- outputs -------------------------------------------------------------------------

// The six outputs, by their place in kOutputs (the order the time step writes them).
enum eModelOutput : std::int32_t {
    OUTPUT_EMF = 0,  // the source value e(t)
    OUTPUT_IS = 1,   // the source value e(t) again, in amperes for a current source
    OUTPUT_V = 2,    // the voltage V(N1) - V(N2)
    OUTPUT_I = 3,    // the branch current
    OUTPUT_DV = 4,   // the time derivative of V(N1) - V(N2)
    OUTPUT_DI = 5,   // the time derivative of the branch current
};
inline constexpr std::size_t kOutputCount = 6;

// One output as the declaration callback declares it: its name, unit and quantity.
struct CModelOutput {
    const char* m_szName;
    const char* m_szUnit;
    const char* m_szQuantity;
};

inline constexpr char kOutputEMF[] = "EMF";
inline constexpr char kOutputIS[] = "IS";
inline constexpr char kOutputV[] = "V";
inline constexpr char kOutputI[] = "I";
inline constexpr char kOutputdV[] = "dV";
inline constexpr char kOutputdI[] = "dI";

// The outputs in the order of eModelOutput.
inline constexpr CModelOutput kOutputs[kOutputCount] = {
    {kOutputEMF, "V", "VOLTAGE"}, {kOutputIS, "A", "CURRENT"}, {kOutputV, "V", "VOLTAGE"},
    {kOutputI, "A", "CURRENT"},   {kOutputdV, "V", "VOLTAGE"}, {kOutputdI, "A", "CURRENT"},
};

// --- equations -----------------------------------------------------------------------

// The instance's variables (GetSVVal, GetDSVVal) and their equation rows.
inline constexpr std::int32_t kVariableN1 = 0;      // potential of pin "N1"
inline constexpr std::int32_t kVariableN2 = 1;      // potential of pin "N2"
inline constexpr std::int32_t kVariableBranch = 2;  // the source's own branch current
inline constexpr std::size_t kVariableCount = 3;

// One matrix entry: its position (row, column) and its value.
struct CMatrixEntry {
    std::int32_t m_nRow;
    std::int32_t m_nColumn;
    double m_dValue;
};

// The entries a voltage source declares, in the order it declares them (all positions
// first, then their values in the same order). The branch current enters the current
// balances of N1 (+1) and N2 (-1); the own row holds the voltage between the pins, so with
// G·x + r = 0 it reads V(N1) - V(N2) = e(t).
inline constexpr CMatrixEntry kVoltageSourceEntries[] = {{kVariableN1, kVariableBranch, +1.0},
                                                         {kVariableN2, kVariableBranch, -1.0},
                                                         {kVariableBranch, kVariableN1, +1.0},
                                                         {kVariableBranch, kVariableN2, -1.0}};
// The entries a current source declares, likewise: the own row holds the branch current
// alone, so it reads I = e(t).
inline constexpr CMatrixEntry kCurrentSourceEntries[] = {{kVariableN1, kVariableBranch, +1.0},
                                                         {kVariableN2, kVariableBranch, -1.0},
                                                         {kVariableBranch, kVariableBranch, +1.0}};

// The row whose right side carries the source value: r = -e(t) there, 0 in the others.
inline constexpr std::int32_t kSourceRow = kVariableBranch;

// Declares entries as the model does: every position first, then their values in the
// same order.
template <std::size_t N>
void DeclareMatrixEntries(CModUser* pInstance, const CMatrixEntry (&entries)[N])
{
    for (const CMatrixEntry& entry : entries) {
        pInstance->SetSymbolicGSEntry(entry.m_nRow, entry.m_nColumn);
    }
    for (const CMatrixEntry& entry : entries) {
        pInstance->SetRealGSEntry(entry.m_nRow, entry.m_nColumn, entry.m_dValue);
    }
}

// --- the archive record --------------------------------------------------------------
//
// What the save callback writes and the restore callback reads: the instance's table,
// little-endian, without padding, nothing before or after it:
//
//   offset        size  content
//   0             4     n, the row count (unsigned 32-bit)
//   4             8     the accepted value (64-bit IEEE 754)
//   12            8     the latest value
//   20 + 24*i     8     row i's frequency
//   28 + 24*i     8     row i's amplitude
//   36 + 24*i     8     row i's phase
//
// 20 + 24*n bytes in all.
inline constexpr std::size_t kRecordCountOffset = 0;
inline constexpr std::size_t kRecordAcceptedOffset = 4;
inline constexpr std::size_t kRecordValueOffset = 12;
inline constexpr std::size_t kRecordRowsOffset = 20;
inline constexpr std::size_t kRecordFixedBytes = 20;      // a record of a table without rows
inline constexpr std::size_t kRecordRowBytes = 24;        // frequency, amplitude, phase
inline constexpr std::size_t kRecordFrequencyOffset = 0;  // within a row
inline constexpr std::size_t kRecordAmplitudeOffset = 8;
inline constexpr std::size_t kRecordPhaseOffset = 16;

static_assert(kRecordAcceptedOffset == kRecordCountOffset + sizeof(std::uint32_t) &&
                  kRecordValueOffset == kRecordAcceptedOffset + sizeof(double) &&
                  kRecordRowsOffset == kRecordValueOffset + sizeof(double) &&
                  kRecordFixedBytes == kRecordRowsOffset &&
                  kRecordRowBytes == kRecordPhaseOffset + sizeof(double),
              "the record's fields follow one another without padding");

// The size of the record of a table of nRows rows.
constexpr std::uint64_t RecordBytes(std::uint64_t nRows)
{
    return kRecordFixedBytes + kRecordRowBytes * nRows;
}

#endif
