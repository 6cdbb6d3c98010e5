/*
 * Starts and supervises child processes for the tests, and provides scratch directories and
 * whole-file reads. A Process prepares its argument and environment arrays in the parent, forks,
 * and lets becomeChild set up user, death signal and descriptors before exec. From then on pid_
 * and status_ carry the state: running() polls and records the wait status, and stop() and
 * runCommand() build on it. Once status_ is set, the pid is no longer signalled or waited for.
 */
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace sv::e2e {

namespace {

std::vector<std::string> mergedEnvironment(const EnvChanges& changes) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // The tests read the program's English texts (window titles, messages), whatever the
    // developer's session language is; a test may still ask for another.
    vars.erase("LANGUAGE");
    vars["LC_ALL"] = "C.UTF-8";
    for (const auto& [name, value] : changes) {
        if (value) {
            vars[name] = *value;
        } else {
            vars.erase(name);
        }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars)
        out.push_back(name + "=" + value);
    return out;
}

// The pointers refer into `strings`, which must stay alive and unmodified while they are in use;
// exec finds the end of the array by the null at the back.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Everything the child does between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeChild(pid_t parent, char* const* argv, char* const* envp,
                              const char* logPath, int inheritFd, const std::optional<User>& user) {
    const int in = open("/dev/null", O_RDONLY);
    // Opened before the change of user, so the test's own rights decide whether the log can be
    // created.
    const int out = open(logPath, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (user) {
        // Groups go first: once setresuid has given up root, the process could no longer change
        // them.
        if (setgroups(0, nullptr) != 0 || setresgid(user->gid, user->gid, user->gid) != 0 ||
            setresuid(user->uid, user->uid, user->uid) != 0)
            _exit(126);
    }
    // The test may die by a signal or a crash; its helpers must not outlive it. Set after the
    // change of user, which clears it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl would never trigger the signal; the child has another
    // parent by then, and exits here.
    if (getppid() != parent) _exit(127);
    if (in >= 0) dup2(in, 0);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    if (inheritFd > 2) {
        // With inheritFd 7 this closes 3 to 6 and the next call closes 8 upwards; with 3 there is
        // nothing below to close, and the range would be inverted.
        if (inheritFd > 3) close_range(3, static_cast<unsigned>(inheritFd) - 1, 0);
        close_range(static_cast<unsigned>(inheritFd) + 1, ~0U, 0);
        // Clears close-on-exec, which would otherwise close the descriptor at exec.
        fcntl(inheritFd, F_SETFD, 0);
    } else {
        close_range(3, ~0U, 0);
    }
    execvpe(argv[0], argv, envp);
    // Reached only when exec fails; the parent sees exit code 127, not an exception.
    _exit(127);
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const Options& options) {
    // Built before the fork, since allocating memory in the child is not async-signal-safe.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(options.env);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    const std::string logPath = options.logPath.empty() ? "/dev/null" : options.logPath;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed: " + std::string(std::strerror(errno)));
    if (pid_ == 0)
        becomeChild(parent, argp.data(), envp.data(), logPath.c_str(), options.inheritFd,
                    options.user);
}

Process::~Process() {
    stop();
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) {
    // Leaves `other` without a child, so its destructor's stop() does nothing.
    other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        stop();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

bool Process::running() {
    if (pid_ <= 0 || status_) return false;
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == 0) return true;
    // A failed waitpid is recorded as -1, which ends the polling and which runCommand does not
    // take for a normal exit.
    status_ = r == pid_ ? st : -1;
    return false;
}

void Process::stop(std::chrono::milliseconds grace) {
    if (!running()) return;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (running()) {
        kill(pid_, SIGKILL);
        int st = 0;
        if (waitpid(pid_, &st, 0) == pid_) status_ = st;
    }
}

int runCommand(const std::vector<std::string>& argv, const EnvChanges& env,
               std::chrono::milliseconds timeout, const std::optional<User>& user) {
    Process p(argv, {env, {}, -1, user});
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (p.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (p.running()) {
        p.stop(std::chrono::milliseconds(0));
        return -1;
    }
    const int st = p.status().value_or(-1);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
    path_ = pattern;
}

void TempDir::giveTo(const User& user) const {
    const auto give = [&](const std::filesystem::path& p) {
        // lchown changes a symbolic link itself, not the file it points to.
        if (lchown(p.c_str(), user.uid, user.gid) != 0)
            throw std::runtime_error("chown " + p.string() + ": " + std::strerror(errno));
    };
    give(path_);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
        give(entry.path());
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace sv::e2e
