// The report-counter daemon as a child process, for tests that reach the
// application server over its socket.
#pragma once

#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kvc::test_servers {

// reportcounterd (the program at program) on a free loopback port, which it
// names in its first output line; killed when the object goes.
class ReportCounterDaemon {
public:
    ReportCounterDaemon(const std::string& program, const std::string& database) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(program.c_str(), program.c_str(), "--listen", "127.0.0.1:0", "--db",
                  database.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        output_ = out[0];
        port_ = ReadPort();
    }
    ~ReportCounterDaemon() {
        if (pid_ > 0) {
            Kill(SIGKILL);
        }
        close(output_);
    }
    ReportCounterDaemon(const ReportCounterDaemon&) = delete;
    ReportCounterDaemon& operator=(const ReportCounterDaemon&) = delete;

    std::uint16_t Port() const { return port_; }
    // Sends the signal and waits for the process to end; answers its wait status.
    int Kill(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    std::uint16_t ReadPort() {
        std::string line;
        char c = 0;
        pollfd ready{output_, POLLIN, 0};
        while (line.find('\n') == std::string::npos) {
            if (poll(&ready, 1, 20000) != 1 || read(output_, &c, 1) != 1) {
                ADD_FAILURE() << "the daemon did not say where it listens: " << line;
                return 0;
            }
            line += c;
        }
        const std::string prefix = "listening on 127.0.0.1:";
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        return std::uint16_t(std::stoi(line.substr(prefix.size())));
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace kvc::test_servers
