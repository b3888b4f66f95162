/*
 * Starts the server as a child process with stdout piped back to this object, stderr appended to
 * the log file and stdin read from /dev/null. The constructor blocks until the server prints its
 * first line and takes the port from it. Stop and the destructor send SIGTERM, reap the child and
 * close the pipe, so the object owns both the process and the pipe's read end.
 */
#include "erp/host/server_process.h"

#include "runtime/exceptions.h"
#include "runtime/strings.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kvc::host {

namespace {

// The timeout applies to each byte, so a server that keeps writing without a newline can hold
// FirstLine past this.
constexpr int kStartTimeoutMs = 20000;

// The first line the server writes; empty when none comes in time.
std::string FirstLine(int fd) {
    std::string line;
    char c = 0;
    pollfd ready{fd, POLLIN, 0};
    // A poll timeout or error, or a read at end of file because the server exited, ends the loop
    // with the empty result, which the constructor treats as no port.
    while (poll(&ready, 1, kStartTimeoutMs) == 1 && read(fd, &c, 1) == 1) {
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    return {};
}

int WaitFor(pid_t pid) {
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Example: a server ended by SIGTERM (15) gives 143; one that calls exit(2) gives 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

ServerProcess::ServerProcess(const std::filesystem::path& program,
                             const std::filesystem::path& database,
                             const std::filesystem::path& log) {
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child; only the dup2 copy on its stdout survives
    // the exec.
    if (pipe2(out, O_CLOEXEC) != 0) {
        throw EInOutError(std::string("Cannot start reportcounterd: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Port 0 lets the system pick a free port, which the server then reports on its first line.
    std::vector<std::string> args{program.string(), "--listen", "127.0.0.1:0", "--db",
                                  database.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a server that exits makes the read see end of file
    // instead of waiting out the timeout.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        pid_ = -1;
        throw EInOutError("Cannot start " + program.string() + ": " + std::strerror(spawned));
    }
    // Kept open while the server runs: a line it writes later must not end it.
    output_ = out[0];
    const std::string line = FirstLine(output_);
    const std::string prefix = "listening on 127.0.0.1:";
    if (!line.starts_with(prefix) || !TryStrToInt(line.substr(prefix.size()), port_)) {
        Stop();
        throw EInOutError(program.string() + " did not say where it listens; see " + log.string());
    }
}

ServerProcess::~ServerProcess() {
    Stop();
}

int ServerProcess::Stop() {
    // After one stop or a failed start pid_ is -1, so later calls, including the destructor's,
    // return -1 and do nothing.
    if (!Running()) {
        return -1;
    }
    kill(pid_, SIGTERM);
    const int code = WaitFor(pid_);
    pid_ = -1;
    close(output_);
    output_ = -1;
    return code;
}

} // namespace kvc::host
