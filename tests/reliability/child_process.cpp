/*
 * Starts a program with its standard output on a pipe, hands that output back line by line under a
 * time and a memory limit, and ends and reaps the program. The constructor sets the process id and
 * the read end of the pipe, which the other methods share; an id of -1 means there is nothing to
 * signal, measure or wait for. Text read beyond a line break stays in a buffer for the next
 * readLine call.
 */
#include "reliability/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <limits>
#include <thread>

extern char** environ;

namespace sv::test {

using Clock = std::chrono::steady_clock;

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int pipeFds[2];
    // Both ends close on exec, so the child keeps only the copy that dup2 puts on its standard
    // output.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read would never report the end of output once the
    // child is gone.
    close(pipeFds[1]);
    out_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
}

std::size_t ChildProcess::residentKiB() const {
    if (pid_ <= 0) return 0;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            std::size_t kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout,
                                                  std::size_t memoryLimitKiB) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Buffered lines come first, so one already received is returned even when the time is up.
        if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || out_ < 0) return std::nullopt;
        if (memoryLimitKiB != 0) {
            peakKiB_ = std::max(peakKiB_, residentKiB());
            if (peakKiB_ > memoryLimitKiB) return std::nullopt;
        }
        pollfd p{out_, POLLIN, 0};
        // Wake up now and then to look at the memory.
        if (poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50))) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void ChildProcess::signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            // A reaped id may be given to another process, so it is forgotten here and neither
            // signal nor the destructor can hit a stranger.
            pid_ = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    return status;
}

}  // namespace sv::test
