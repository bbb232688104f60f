// CTextFile: a text file read line by line, with writing by others denied while it is open.
//
// A line ends at a line feed; a carriage return right before the line feed belongs to the
// line end; the last line needs no line feed; a line may be of any length. The file is
// read as raw bytes on every platform, so GetPosition is an exact byte offset (carriage
// returns counted), which Windows text mode would not give.
#ifndef HARMONODE_PLATFORM_TEXTFILE_H
#define HARMONODE_PLATFORM_TEXTFILE_H

#include "platform/ReadOnlyFile.h"

#include <string>
#include <string_view>

class CTextFile : public CReadOnlyFile {
public:
    // The next line, without its line end, into strLine (its storage is reused from line
    // to line). False at end of file, when no byte is left. Raises CFileException on a
    // failed read and CMemoryException when the line does not fit in memory.
    bool ReadString(std::string& strLine);

    // The same without copying where it can: *pLine views the line inside the read buffer
    // when the whole line is there, otherwise it is gathered in strStorage. The view is
    // valid until the next read.
    bool ReadLine(std::string_view* pLine, std::string& strStorage);

private:
    bool GatherLine(std::string& strLine);
};

#endif
