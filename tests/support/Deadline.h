#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace testing_support {

// Ends the test program (SIGALRM) when the scope still runs after `seconds`: for tests of reads that
// would block on a FIFO or read a device without end if the reader regressed, so that they fail
// instead of hanging the suite.
class Deadline {
public:
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

// A FIFO at the path, with no writer: opening it to read would block.
inline void makeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

} // namespace testing_support
