// CMDXObserver: what the MDX reading accepts without a word, told to whoever wants to know.
//
// The library reads a file by its rules and refuses it only where they say so; much that
// it takes silently is surely not what the file's author meant (a field that is not
// entirely a number, rows beyond LEN:=, binary data that end early). A program that
// checks files for the library passes an observer and hears every line and field as the
// reading sees it; the plug-in passes none, and the reading then does nothing more than
// it must. Each callback does nothing unless overridden.
#ifndef HARMONODE_MDX_MDXOBSERVER_H
#define HARMONODE_MDX_MDXOBSERVER_H

#include "mdx/MDXHeader.h"
#include "platform/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class CMDXData;

class CMDXObserver {
public:
    CMDXObserver() = default;
    CMDXObserver(const CMDXObserver&) = delete;
    CMDXObserver& operator=(const CMDXObserver&) = delete;
    virtual ~CMDXObserver() = default;

    // A file is opened for reading (the header file, then the data file): eFailure is
    // OPEN_FAILURE_NONE when it opened, otherwise why not (nError: the system's number).
    virtual void OnOpen(const char* /*szFileName*/, eOpenFailure /*eFailure*/, int /*nError*/) {}

    // A header line has been read; header holds the keys read so far, this line's
    // included (also when its value is then refused).
    virtual void OnHeaderLine(const CMDXHeaderLine& /*line*/, const CMDXHeader& /*header*/) {}

    // Text data: the line of row nRow as read (zero bytes included, without its line end),
    // before its fields are taken.
    virtual void OnTextLine(std::uint32_t /*nRow*/, std::string_view /*line*/) {}
    // Field nField (0 frequency, 1 amplitude, 2 phase) of row nRow, white space removed,
    // the value stored from it, and how many of its characters form that number (the
    // field's length when it is entirely a number, 0 when no number begins it).
    virtual void OnTextField(std::uint32_t /*nRow*/, std::uint32_t /*nField*/,
                             std::string_view /*field*/, double /*dValue*/,
                             std::size_t /*nNumberLength*/)
    {
    }
    // A line after the last row, which the library never reads.
    virtual void OnLineAfterRows(std::string_view /*line*/) {}

    // Binary data: the bytes the rows were read from (fewer than rows x channels x width
    // when the data end early) and the bytes after the last row.
    virtual void OnBinaryEnd(std::uint64_t /*nBytesRead*/, std::uint64_t /*nBytesAfter*/) {}

    // A streamed reading (StreamMDXTable) only: rows nFirstRow to nFirstRow + nRows - 1 of
    // the data have been read and stand in rows 0 to nRows - 1 of window, which holds them
    // until this returns. Every row is told once, in order, and only once all its values
    // are read: the rows of a binary block that ends early are told up to the last one
    // read in full.
    virtual void OnRows(std::uint32_t /*nFirstRow*/, std::uint32_t /*nRows*/,
                        const CMDXData& /*window*/)
    {
    }
};

#endif
