// The application server a run starts for itself: reportcounterd on a free
// loopback port over the run's job store, so that a script reaches the
// server over a real socket and can take it away (`server stop`).
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace kvc::host {

class ServerProcess {
public:
    // Starts program (reportcounterd) with the job store database; what it
    // logs goes to log. Raises EInOutError when it does not start or does
    // not say where it listens.
    ServerProcess(const std::filesystem::path& program, const std::filesystem::path& database,
                  const std::filesystem::path& log);
    // A server still running is stopped.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    bool Running() const { return pid_ > 0; }
    // Asks the server to stop (SIGTERM) and waits for it: its exit code, or
    // 128 + the signal that ended it.
    int Stop();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
};

} // namespace kvc::host
