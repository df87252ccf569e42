#include "child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "host_launcher.h"

extern char** environ;

namespace test_support {
namespace {

// The child's environment: this process's, less `unset`, then `set`.
std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  auto remove = [&entries](const std::string& name) {
    const std::string prefix = name + "=";
    std::erase_if(entries, [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
  };
  for (const std::string& name : options.unset) remove(name);
  for (const auto& [name, value] : options.set) {
    remove(name);
    entries.push_back(name + "=" + value);
  }
  return entries;
}

std::string ReadAll(FILE* file) {
  std::string text;
  std::fflush(file);
  std::rewind(file);
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  return text;
}

}  // namespace

ChildOptions IsolatedTarnRun(const std::string& folder, const std::string& windowsFolder) {
  ChildOptions options;
  options.folder = folder;
  options.unset = {"TARN_COUNT_INSTRUCTIONS", "TARN_SCREENSHOT", "TARN_SCREEN", "TARN_LINGER", "TARN_INPUT"};
  // The registry and the profile folder of the run's folder, never the
  // user's own.
  const std::string base = folder.empty() ? "" : folder + "/";
  options.set = {{"TARN_CLOCK_FROZEN", "1"},
                 {"TARN_WINDOWS_DIR", windowsFolder},
                 {"TARN_REGISTRY", base + "registry"},
                 {"TARN_PROFILE_DIR", base + "profile"}};
  options.timeout = std::chrono::seconds(60);
  return options;
}

ChildRun RunIsolatedTarn(const std::string& tarn, const std::string& program, const std::string& folder,
                         const std::string& windowsFolder) {
  return RunChild(tarn, {program}, IsolatedTarnRun(folder, windowsFolder));
}

std::vector<std::string> GuestLines(const std::string& errors) {
  std::vector<std::string> lines;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);)
    if (line.find(" - load dll - ") == std::string::npos) lines.push_back(line);
  return lines;
}

std::string TarnReports(const std::string& errors) {
  std::string reports;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("tarn:")) reports += line + "\n";
  return reports;
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options) {
  ChildRun run;
  FILE* errors = std::tmpfile();
  FILE* output = std::tmpfile();
  if (output == nullptr && errors != nullptr) {
    std::fclose(errors);
    errors = nullptr;
  }
  if (errors == nullptr) {
    run.errors = "no temporary file for the standard error of " + program + ": " + std::strerror(errno);
    return run;
  }

  // Everything the child needs is built here: between fork and exec it
  // only redirects, changes folder and executes.
  std::vector<std::string> argvText = HostCommandWords(program);
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText = ChildEnvironment(options);
  std::vector<char*> envp;
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    run.errors = "fork failed for " + program + ": " + std::strerror(errno);
    std::fclose(errors);
    std::fclose(output);
    return run;
  }
  if (child == 0) {
    dup2(fileno(errors), 2);
    dup2(fileno(output), 1);
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 || (done < 0 && errno == EINTR)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      // What it wrote before the kill tells where it hung.
      run.errors = ReadAll(errors);
      run.output = ReadAll(output);
      std::fclose(errors);
      std::fclose(output);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (done == child) {
    run.finished = true;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  run.errors = ReadAll(errors);
  run.output = ReadAll(output);
  std::fclose(errors);
  std::fclose(output);
  return run;
}

}  // namespace test_support
