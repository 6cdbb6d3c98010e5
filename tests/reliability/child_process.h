#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sv::test {

// A child process with its standard output on a pipe; killed and reaped on destruction if it
// is still running.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // The next line of output without its line break; none at end of output, after `timeout`,
    // or as soon as the child's resident memory passes `memoryLimitKiB` (when not zero).
    std::optional<std::string> readLine(std::chrono::milliseconds timeout,
                                        std::size_t memoryLimitKiB = 0);

    // Resident memory of the child (VmRSS), or zero when it cannot be read.
    std::size_t residentKiB() const;
    // The largest resident memory seen while reading lines.
    std::size_t peakResidentKiB() const { return peakKiB_; }

    void signal(int sig);
    // Waits for the child to end and returns its wait status; none if it is still running after
    // `timeout` (it is then killed).
    std::optional<int> wait(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::size_t peakKiB_ = 0;
};

}  // namespace sv::test
