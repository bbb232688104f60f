// What another program does to a file while the library reads it: a writer that holds it
// (an exclusive flock on POSIX, a handle open for writing on Windows), or that tries to.
#ifndef HARMONODE_TESTS_SUPPORT_OTHERPROGRAM_H
#define HARMONODE_TESTS_SUPPORT_OTHERPROGRAM_H

#include <string>

// A writer holding the file for as long as the object lives.
class WriterHold {
public:
    explicit WriterHold(const std::string& path);
    ~WriterHold();
    WriterHold(const WriterHold&) = delete;
    WriterHold& operator=(const WriterHold&) = delete;
    bool held() const;

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};

// True when a writer could take the file right now (and lets go of it again): nobody
// keeps writing denied, so whoever read the file has released it.
bool writer_can_take(const std::string& path);

// True when another reader can open the file right now.
bool reader_can_open(const std::string& path);

#endif
