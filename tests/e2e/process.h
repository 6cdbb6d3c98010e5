#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sv::e2e {

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// Whom a child runs as.
struct User {
    uid_t uid = 0;
    gid_t gid = 0;
};

// A child process owned by the test: stopped by its pid when the object goes away, and killed by
// the kernel if the test process itself dies first.
class Process {
public:
    struct Options {
        EnvChanges env;
        std::string logPath;  // stdout and stderr go here; /dev/null when empty
        int inheritFd = -1;   // one descriptor the child keeps open (Xvfb's -displayfd)
        // Another user to run as (a test running as root hands programs that refuse root to an
        // ordinary user); the test's own user when empty.
        std::optional<User> user;
    };

    Process() = default;
    Process(const std::vector<std::string>& argv, const Options& options);
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // True while the child has not exited (reaps it when it has).
    bool running();
    // The exit status as waitpid gives it, once the child has gone.
    std::optional<int> status() const { return status_; }
    // SIGTERM, then SIGKILL after `grace`; waits for the child.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end and returns its exit code (-1 when it could not run or was killed).
int runCommand(const std::vector<std::string>& argv, const EnvChanges& env,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000),
               const std::optional<User>& user = std::nullopt);

// A directory made for the test (mode 0700), removed with everything in it on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "sketchveil-e2e");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Hands the directory and everything in it to `user`.
    void giveTo(const User& user) const;

private:
    std::string path_;
};

std::string readFile(const std::string& path);

}  // namespace sv::e2e
