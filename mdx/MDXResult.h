// What a reading of an MDX file comes to: loaded, or refused with the message the host is
// to be sent and its arguments. The texts belong to the messages (MDXMessageText.h); who
// sends them is the caller's business, so that the reading itself knows no host.
#ifndef HARMONODE_MDX_MDXRESULT_H
#define HARMONODE_MDX_MDXRESULT_H

#include <cstdint>

enum eMDXMessage : std::int32_t {
    MDX_MESSAGE_NONE = 0,             // loaded: nothing to say
    MDX_MESSAGE_CANNOT_OPEN,          // the file cannot be opened (or its name not resolved)
    MDX_MESSAGE_INVALID_TYPE,         // "TYP:=" gives none of 4, 8, A, N, O (m_cType)
    MDX_MESSAGE_TOO_FEW_CHANNELS,     // "DIM:=" gives fewer than 3
    MDX_MESSAGE_NO_DATA,              // "LEN:=" gives 0
    MDX_MESSAGE_ACCESS_ERROR,         // a read or close failed while the file was open
    MDX_MESSAGE_INSUFFICIENT_MEMORY,  // the table or its rows cannot be had (m_nBytes)
    MDX_MESSAGE_INVALID_DATA_LINE,    // text row m_nRow is missing or lacks a separator
};

struct CMDXResult {
    eMDXMessage m_eMessage = MDX_MESSAGE_NONE;
    // The file the message names: resolved, for a pair the .mdk file in the header and the
    // .mda file in the data. It points into the caller's buffer.
    const char* m_szFileName = nullptr;
    // The name did not fit its buffers while it was resolved: only its first 259
    // characters are shown (the buffer need not hold a terminating zero).
    bool m_bNameCut = false;
    char m_cType = '\0';         // MDX_MESSAGE_INVALID_TYPE: the refused type character
    std::uint32_t m_nRow = 0;    // MDX_MESSAGE_INVALID_DATA_LINE: the row, counted from 0
    std::uint64_t m_nBytes = 0;  // MDX_MESSAGE_INSUFFICIENT_MEMORY: the bytes needed
    std::uint64_t m_nLine = 0;   // a header refusal: its line of the file, from 1
    // MDX_MESSAGE_INVALID_DATA_LINE: no line was left for the row; otherwise how many of
    // its three separators the line holds.
    bool m_bEndOfFile = false;
    std::uint32_t m_nSeparators = 0;
    // MDX_MESSAGE_ACCESS_ERROR: memory inside a file operation (a very long line) failed.
    bool m_bOutOfMemory = false;

    bool IsLoaded() const noexcept { return m_eMessage == MDX_MESSAGE_NONE; }
};

// Told of a refusal the moment the reading finds it, while the file it concerns is still
// open, as the host is to hear of it; the reading then releases the file and returns the
// same result. A reading without a reporter only returns it.
class CMDXReporter {
public:
    virtual void OnRefused(const CMDXResult& result) = 0;

protected:
    CMDXReporter() = default;
    CMDXReporter(const CMDXReporter&) = default;
    CMDXReporter& operator=(const CMDXReporter&) = default;
    ~CMDXReporter() = default;
};

#endif
