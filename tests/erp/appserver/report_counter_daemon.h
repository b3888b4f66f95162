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
#include <vector>

namespace kvc::test_servers {

// reportcounterd (the program at program) on a free loopback port, which it
// names in its first output line, with options beside the listen address and
// the database; killed when the object goes.
class ReportCounterDaemon {
public:
    ReportCounterDaemon(const std::string& program, const std::string& database,
                        const std::vector<std::string>& options = {}) {
        int out[2];
        int err[2];
        EXPECT_EQ(pipe(out), 0);
        EXPECT_EQ(pipe(err), 0);
        std::vector<std::string> args = {program, "--listen", "127.0.0.1:0", "--db", database};
        args.insert(args.end(), options.begin(), options.end());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (int fd : {out[0], out[1], err[0], err[1]}) {
                close(fd);
            }
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        output_ = out[0];
        errors_ = err[0];
        port_ = ReadPort();
    }
    ~ReportCounterDaemon() {
        if (pid_ > 0) {
            Kill(SIGKILL);
        }
        close(output_);
        close(errors_);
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
    // The next line on standard error that holds part; empty (and a failed
    // test) when none comes within 20 s.
    std::string WaitForLogLine(const std::string& part) {
        for (;;) {
            const std::string line = ReadLine(errors_);
            if (line.empty() || line.find(part) != std::string::npos) {
                EXPECT_FALSE(line.empty()) << "no log line with '" << part << "'";
                return line;
            }
        }
    }

private:
    // One line without its end; empty when nothing came within 20 s.
    static std::string ReadLine(int fd) {
        std::string line;
        char c = 0;
        pollfd ready{fd, POLLIN, 0};
        while (c != '\n') {
            if (poll(&ready, 1, 20000) != 1 || read(fd, &c, 1) != 1) {
                return {};
            }
            line += c;
        }
        line.pop_back();
        return line;
    }

    std::uint16_t ReadPort() {
        const std::string line = ReadLine(output_);
        const std::string prefix = "listening on 127.0.0.1:";
        if (line.rfind(prefix, 0) != 0) {
            ADD_FAILURE() << "the daemon did not say where it listens: " << line << " "
                          << ReadLine(errors_);
            return 0;
        }
        return std::uint16_t(std::stoi(line.substr(prefix.size())));
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace kvc::test_servers
