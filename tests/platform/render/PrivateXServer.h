#pragma once
// Starts an X server of our own (Xvfb) for programs that draw without a desktop: the renderer's tests
// and the render benchmark. Header-only so both can share it.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lp::testing {

inline bool programOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

/// A running Xvfb with a 1280 x 720 screen; stopped (by its own process id) when this goes away.
class PrivateXServer {
public:
  PrivateXServer() = default;
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  ~PrivateXServer() { stop(); }

  /// Starts the server, letting it pick a free display, and points DISPLAY at it; software GL is
  /// asked for, as on the build machines. False with the reason in `why`. With `endWithLastClient` the
  /// server also goes when its last client does, so a crashed test leaves nothing; a program that opens
  /// and closes several windows in turn (a benchmark) keeps it until this object goes.
  bool start(std::string& why, bool endWithLastClient = true) {
    if (!programOnPath("Xvfb")) {
      why = "Xvfb is not installed";
      return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why = "pipe failed";
      return false;
    }
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // Its complaints about displays already taken while it looks for a free one are noise here.
      if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
             endWithLastClient ? "-terminate" : "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[16];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      why = "Xvfb did not start";
      return false;
    }
    m_pid = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return true;
  }

  void stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
  }

private:
  pid_t m_pid = 0;
};

} // namespace lp::testing
