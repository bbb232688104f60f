// VantorixUser.h - the host simulator's user-model interface, as a model library sees it.
//
// A host simulator loads a model library (a shared object or a DLL) and asks it, through
// two exported functions, to declare its models and to equip each model instance with
// callbacks. Everything the library needs from the host comes through the two abstract
// classes below: CUModDecl, the declaration record of one model, and CModUser, one model
// instance. A host implements both; the library only calls them. The library therefore has
// no link-time dependency on any host: the free functions at the end forward to the
// instance and are inline.
//
// Conventions
//   * Texts are zero-terminated 8-bit strings; integers are 32-bit.
//   * Every callback returns 1 (done) or 0 (failed). Only the save and restore callback
//     may instead let an exception out (see UMODSERFCT).
//   * Results of the set, add and message operations are informative only; the library
//     ignores them, so a host may return anything there.
//   * Physical values, the time and coefficients are 64-bit IEEE 754 numbers in the host's
//     units.
//   * The equation system of one instance has as many variables as the instance has pins
//     plus its own branch variables; variable i belongs to equation row i. Matrix entries
//     are (row, column); a right side belongs to a row. What sign convention turns the
//     matrix and right side into equations is the host's (see the hosts' own docs).
//
// What this library's one model declares and writes through this interface (its names,
// variables, matrix entries, outputs and archive record) is in HarmonodeModel.h.
//
// Call order, as far as the library relies on it: the host calls RegisterUserModel, then
// RegisterUMODELFct for each instance before it calls any of that instance's callbacks.
// Beyond that the order of callbacks is the host's.
#ifndef HARMONODE_HOST_VANTORIXUSER_H
#define HARMONODE_HOST_VANTORIXUSER_H

#include <cstdint>

class CArchive;
class CModUser;

// Kind of model that a library declares. The library declares kind 1.
enum eUModType : std::int32_t {
    UMOD_TYPE_0 = 0,
    UMOD_TYPE_1 = 1,
};

// Analysis type of an instance. 0 is the transient analysis this library supports.
enum eAnlsType : std::int32_t {
    ANLS_TYPE_0 = 0,
};

// Data type of a parameter (what the host's dialog offers). 9: a file, 13: a text choice.
enum eDataType : std::int32_t {
    DATA_TYPE_FILE = 9,
    DATA_TYPE_TEXT = 13,
};

// An instance callback: declaration, initialisation, time step, close, acceptance.
// Takes the instance, returns 1 done or 0 failed.
typedef std::int32_t (*UMODFCT)(CModUser* pInstance);

// The save and restore callback: the host's archive (storing or loading), then the
// instance. Returns 1 when the instance's state was written or read, 0 otherwise.
// It is the one callback that an exception may leave: the class library's archive and
// memory exceptions (an archive that ends early or cannot be written, a record too large
// for memory) pass through it to the host, which catches them around the call.
typedef std::int32_t (*UMODSERFCT)(CArchive& archive, CModUser* pInstance);

// The declaration record of one model, filled by RegisterUserModel.
class CUModDecl {
public:
    // The model's definition name; instances of the model carry it (GetDefName).
    virtual std::int32_t SetDefName(const char* szName) = 0;
    // The model's kind.
    virtual std::int32_t SetModelType(eUModType eType) = 0;
    // The host's simulation preference for the model.
    virtual std::int32_t SetSimPref(std::uint32_t nPref) = 0;

protected:
    ~CUModDecl() = default;
};

// One model instance. The host creates it, hands it to RegisterUMODELFct and then to
// every callback that RegisterUMODELFct installed.
class CModUser {
public:
    // --- identity --------------------------------------------------------------------
    // The definition name of the model this instance belongs to, or null.
    virtual const char* GetDefName() = 0;
    // The analysis the instance takes part in.
    virtual eAnlsType GetAnalysisType() = 0;
    // Announces an analysis type the instance supports; the text may be null.
    virtual std::int32_t AddAvailableAnalysisType(eAnlsType eType, const char* szText) = 0;

    // --- installers: the host calls these functions later for this instance ----------
    virtual std::int32_t SetUMODPrepFct(UMODFCT pFct) = 0;           // declarations
    virtual std::int32_t SetUMODInitFct(UMODFCT pFct) = 0;           // initialisation
    virtual std::int32_t SetUMODSimFct(UMODFCT pFct) = 0;            // every time point
    virtual std::int32_t SetUMODCloseFct(UMODFCT pFct) = 0;          // end of the run
    virtual std::int32_t SetUMODValidFct(UMODFCT pFct) = 0;          // after an accepted step
    virtual std::int32_t SetUMODSerializerFct(UMODSERFCT pFct) = 0;  // save and restore

    // --- declarations ----------------------------------------------------------------
    // Declares a pin of the given nature (such as "ELECTRICAL"), in pin order.
    virtual std::int32_t AddNode__c(const char* szName, const char* szNature) = 0;
    // Declares a parameter or an output with a text default. nKind: 1 a parameter the
    // instance reads, 2 a quantity it writes; nFlags: 0.
    virtual std::int32_t AddNode_nc(const char* szName, const char* szDefault, std::int32_t nKind,
                                    std::int32_t nFlags) = 0;
    // The same with a numeric default.
    virtual std::int32_t AddNode_nc(const char* szName, double dDefault, std::int32_t nKind,
                                    std::int32_t nFlags) = 0;
    // Sets the data type of a declared parameter.
    virtual std::int32_t SetDataTypeNode_nc(const char* szName, eDataType eType) = 0;
    // Sets the unit (such as "V") and the quantity (such as "VOLTAGE") of an output.
    virtual std::int32_t SetUnitNameNode_nc(const char* szName, const char* szUnit,
                                            const char* szQuantity) = 0;

    // --- user data: the instance's own record, in the host's memory ------------------
    // A block of nSize bytes, or null. The host owns it; the library never releases it.
    virtual void* AllocateUserDataMemory(std::uint32_t nSize) = 0;
    // Registers a block (which may be null) and its size as the instance's user data,
    // replacing what was registered before.
    virtual std::int32_t SetUserData(void* pData, std::uint32_t nSize) = 0;
    // The registered block (or null); its size goes to *pnSize.
    virtual void* GetUserData(std::uint32_t* pnSize) = 0;

    // --- parameters ------------------------------------------------------------------
    // A parameter's value as a file path, or null when it has none.
    virtual const char* GetValNode_ncFile(const char* szName) = 0;
    // A parameter's value as text, or null when it has none.
    virtual const char* GetNode_ncParam(const char* szName) = 0;

    // --- equation system -------------------------------------------------------------
    // Declares a matrix position (row, column); it holds for all later steps.
    virtual std::int32_t SetSymbolicGSEntry(std::int32_t nRow, std::int32_t nColumn) = 0;
    // Sets the value of a declared matrix position; it holds for all later steps.
    virtual std::int32_t SetRealGSEntry(std::int32_t nRow, std::int32_t nColumn, double dValue) = 0;
    // Sets the right side of a row for the step being evaluated.
    virtual std::int32_t SetRealRSEntry(std::int32_t nRow, double dValue) = 0;
    // The value of variable nIndex in the state being evaluated.
    virtual double GetSVVal(std::int32_t nIndex) = 0;
    // Its time derivative.
    virtual double GetDSVVal(std::int32_t nIndex) = 0;
    // Sets an output quantity's value for this step.
    virtual std::int32_t SetValNode_nc(const char* szName, double dValue) = 0;

    // --- the simulation --------------------------------------------------------------
    // Time of the step being evaluated (see getISIM_BASE).
    virtual double GetSimulationTime() = 0;
    // Shows a message to the user; nKind 0 is an error line (see Report2Sim).
    virtual std::int32_t ReportMessage(std::int32_t nKind, const char* szText) = 0;
    // Puts a zero-terminated directory into szBuffer (nSize bytes) and returns nonzero,
    // or returns 0 when it has none (see getPATH).
    virtual std::int32_t GetHostPath(std::int32_t nKind, char* szBuffer, std::int32_t nSize) = 0;

protected:
    ~CModUser() = default;
};

// Time of the step being evaluated for this instance.
inline double getISIM_BASE(CModUser* pInstance)
{
    return pInstance->GetSimulationTime();
}

// Sends one line of text to the user. Message kind 0: an error of the model.
inline std::int32_t Report2Sim(CModUser* pInstance, std::int32_t nKind, const char* szText)
{
    return pInstance->ReportMessage(nKind, szText);
}

// Asks the host for a directory. Path kind 1: the directory that holds the host's data
// for this instance. Nonzero: szBuffer holds a zero-terminated directory; 0: none.
inline std::int32_t getPATH(CModUser* pInstance, std::int32_t nKind, char* szBuffer,
                            std::int32_t nSize)
{
    return pInstance->GetHostPath(nKind, szBuffer, nSize);
}

// The two functions a model library exports for the host to find by name.
// RegisterUserModel(nIndex, pDecl): with nIndex 0 the library declares its model in pDecl.
typedef std::int32_t (*REGISTERUSERMODELFCT)(std::int32_t nIndex, CUModDecl* pDecl);
// RegisterUMODELFct(pInstance): the library installs its callbacks on an instance of its
// model.
typedef std::int32_t (*REGISTERUMODELFCT)(CModUser* pInstance);

#endif
