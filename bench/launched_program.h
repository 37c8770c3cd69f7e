// A program started for one timed run of the start-up probes: its start
// time, and its peak memory once it has been left to settle and ended.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

class LaunchedProgram {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts argv[0] with the arguments after it; `who` names the probe in errors.
    LaunchedProgram(char** argv, const char* who) : started_(Clock::now()), child_(fork()) {
        if (child_ == 0) {
            execv(argv[0], argv);
            std::fprintf(stderr, "%s: cannot start %s\n", who, argv[0]);
            _exit(127);
        }
    }

    Clock::time_point started() const { return started_; }

    double millisecondsSinceStart() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    }

    // Lets the first frame be drawn and start-up finish, then ends the
    // program and returns its peak resident memory in KiB.
    long settleAndEnd(int settleMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        kill(child_, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(child_, &status, 0, &usage);
        return usage.ru_maxrss;
    }

  private:
    Clock::time_point started_;
    pid_t child_;
};
