// What runs a program built for the host when this machine cannot run it
// directly (a cross build run under user-mode emulation, without the kernel
// passing foreign programs to the emulator): the emulator's words, to put
// before the program's path; empty when the program runs as it is.
#pragma once

#include <string>
#include <vector>

namespace test_support {

const std::vector<std::string>& HostLauncher();

// The words that start `program`: the launcher and the program when it is
// built for the same machine as this test program, else the program alone
// (a shell or another tool of the machine runs as it is).
std::vector<std::string> HostCommandWords(const std::string& program);

// The same as one shell command, for popen.
std::string HostCommand(const std::string& program);

// Sets the death test style that gives each death test a fresh process:
// re-executing this test program where the machine can, else forking (a
// forked child starts from the state at the start of the test, which in a
// one-test process is as fresh).
void UseFreshProcessDeathTests();

}  // namespace test_support
