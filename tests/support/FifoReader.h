// What comes out of a FIFO, read on a thread of its own from construction on (never
// blocking the writer for want of room), for the tests that give a program a FIFO as its
// output.
#ifndef HARMONODE_TESTS_SUPPORT_FIFOREADER_H
#define HARMONODE_TESTS_SUPPORT_FIFOREADER_H

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

// Everything that comes out of a FIFO until the writer is gone and the program ended.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)), thread_([this] { read_all(); })
    {
    }
    ~FifoReader()
    {
        ended_ = true;
        thread_.join();
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    // Called after the program ended: the rest, then all of it.
    std::string finish()
    {
        ended_ = true;
        thread_.join();
        thread_ = std::thread([] {});
        return bytes_;
    }

private:
    void read_all()
    {
        char block[65536];
        for (;;) {
            const bool last = ended_;
            pollfd wait{descriptor_, POLLIN, 0};
            ::poll(&wait, 1, 10);
            ssize_t got = 0;
            while ((got = ::read(descriptor_, block, sizeof block)) > 0) {
                bytes_.append(block, static_cast<std::size_t>(got));
            }
            if (last) return;
        }
    }

    int descriptor_;
    std::atomic<bool> ended_{false};
    std::string bytes_;
    std::thread thread_;
};

#endif
