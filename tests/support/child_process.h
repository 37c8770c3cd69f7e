// Runs a piece of a test in a child process of its own: for code that ends
// the process it runs in or changes what the process may do.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

struct Ending {
    int status = -1;  // the exit status, or 128 plus the signal that ended it
    QByteArray standardError;
};

// Runs `body` in a child process and returns how it ended and what it wrote
// on standard error. A child still running after 20 s is ended by SIGALRM.
inline Ending inChildProcess(const std::function<void()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // Qt's own handler, which writes to standard error, not the test's.
        qInstallMessageHandler(nullptr);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    close(pipeEnds[1]);
    Ending ending;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        ending.standardError.append(buffer, got);
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ending;
}
