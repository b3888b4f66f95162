// kvc-host as its users run it: the real program (KVC_HOST, which the test
// defines), started with its command line, every line it prints read as JSON.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kvc::testing {

using Json = nlohmann::ordered_json;

struct Output {
    int exit = -1;
    std::vector<Json> lines;

    // The line of a script line's step; an empty object when there is none.
    Json Step(int line) const {
        for (const Json& j : lines) {
            if (j.contains("line") && j["line"] == line && j.contains("step")) {
                return j;
            }
        }
        return Json::object();
    }
    // The lines that have the key, in order.
    std::vector<Json> With(const char* key) const {
        std::vector<Json> found;
        for (const Json& j : lines) {
            if (j.contains(key)) {
                found.push_back(j[key]);
            }
        }
        return found;
    }
    // Where the step of a script line was printed among all lines; -1 when not.
    int Position(int line) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].contains("step") && lines[i]["line"] == line) {
                return int(i);
            }
        }
        return -1;
    }
    std::string Text() const {
        std::string text;
        for (const Json& j : lines) {
            text += j.dump() + "\n";
        }
        return text;
    }
};

// Runs kvc-host with the arguments, standard input from a file, and reads
// every line it prints as JSON.
inline Output RunHost(std::vector<std::string> args) {
    args.insert(args.begin(), KVC_HOST);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, std::size_t(n));
    }
    ::close(pipeFds[0]);
    Output out;
    if (spawned != 0) {
        ADD_FAILURE() << "kvc-host did not start";
        return out;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        try {
            out.lines.push_back(Json::parse(line));
        } catch (const Json::parse_error&) {
            ADD_FAILURE() << "a line that is no JSON: " << line;
        }
    }
    return out;
}

} // namespace kvc::testing
