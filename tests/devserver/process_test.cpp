// The devserver executable as a developer runs it: started with port 0 it
// prints the chosen port first, the curl command-line tool logs in and
// reads the user record, and SIGTERM stops it cleanly.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

// Runs the built server as a separate process and talks to it only from outside, through curl,
// signals and its output streams. ServerProcess spawns it with standard output on a pipe and
// standard error in a file; the constructor returns once the first line, the port, has been read.
// The test builds its URLs from that port, logs in, uses the token, then stops the server and
// reads the error file as its log. POSIX leaves the declaration of environ to the program, and the
// spawn passes it on.
extern char** environ;

namespace {

/// The standard output of a shell command; exit status in `status`.
std::string run(const std::string& command, int& status) {
  std::string out;
  // If the shell cannot be started, status is left untouched, which is why callers set it to -1
  // beforehand.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // This is a raw wait status, not an exit code: 0 means a normal exit with 0, while other values
  // need the W macros.
  status = ::pclose(pipe);
  return out;
}

bool haveCurl() {
  int status = -1;
  run("command -v curl >/dev/null 2>&1", status);
  return status == 0;
}

/// The devserver executable running with `args`; its first output line read.
class ServerProcess {
 public:
  // A failed pipe or spawn leaves the first line empty, which the test checks before using the
  // port.
  explicit ServerProcess(const std::vector<std::string>& args, const std::string& errFile) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{DEVSERVER_EXE};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings of all, so that vector must be complete before they are
    // taken and must outlive the spawn.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave the pid unspecified, so it is set back to
    // -1 for the later checks.
    if (posix_spawn(&m_pid, DEVSERVER_EXE, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // Only the child's side can now keep the pipe open for writing, so a child that dies silently
    // gives end of file instead of a hang.
    m_out = ::fdopen(out[0], "r");
    char line[64] = {0};
    // Blocks until the server has bound its port (or ended).
    if (m_out && std::fgets(line, sizeof line, m_out)) m_firstLine = line;
  }
  // Covers a test that ends early on a failed assertion: the child is killed and reaped, so none
  // is left running.
  ~ServerProcess() {
    if (m_pid > 0 && !m_waited) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
    if (m_out) std::fclose(m_out);
  }

  const std::string& firstLine() const { return m_firstLine; }
  /// Sends SIGTERM to this process and waits for it; its exit status, or -1.
  int terminate() {
    int status = 0;
    if (m_pid <= 0 || ::kill(m_pid, SIGTERM) != 0 || ::waitpid(m_pid, &status, 0) != m_pid) return -1;
    // Set only after a successful wait, since a reaped pid may be reused and must not be signalled
    // again.
    m_waited = true;
    // Death by the signal itself gives -1, so a 0 shows that the server handled SIGTERM and exited
    // on its own.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid = -1;
  FILE* m_out = nullptr;
  std::string m_firstLine;
  bool m_waited = false;
};

TEST(DevServerProcess, CurlLogsInAndReadsTheUserRecord) {
  if (!haveCurl()) GTEST_SKIP() << "no curl command-line tool";
  TempFolder data;
  data.write("settings.json", R"({"sms_codes": ["135790"]})");
  const std::string errFile = data / "stderr.txt";
  ServerProcess server({"--data", data.path(), "--port", "0"}, errFile);
  const std::string portLine = server.firstLine();
  ASSERT_FALSE(portLine.empty()) << "no first line";
  // stoi stops at the newline that fgets keeps.
  const int port = std::stoi(portLine);
  ASSERT_GT(port, 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  auto curl = [&](const std::string& args) {
    int status = -1;
    std::string out = run("curl -sS " + args, status);
    EXPECT_EQ(status, 0) << args;
    // With exceptions off, a reply that is not JSON gives a discarded value. Without -f curl exits
    // with 0 on HTTP errors too, so callers check the code field.
    return nlohmann::json::parse(out, nullptr, false);
  };

  auto sms = curl("-X POST -H 'Content-Type: application/json' -d '{\"action\":3,\"phone\":\"13700001111\"}' " + base +
                  "/common/sms/send");
  EXPECT_EQ(sms.value("code", 0), 200);
  auto login = curl("-X POST -H 'Content-Type: application/json' -d '{\"phone\":\"13700001111\",\"code\":\"135790\"}' " +
                    base + "/api/v1/verify_code/auth");
  ASSERT_EQ(login.value("code", 0), 200) << login.dump();
  const std::string token = login["data"].value("access_token", "");
  ASSERT_EQ(token.size(), 64u);
  auto user = curl("-H 'Authorization: Bearer " + token + "' " + base + "/api/v1/user/info");
  EXPECT_EQ(user.value("code", 0), 200);
  EXPECT_EQ(user["data"].value("phone", ""), "13700001111");

  // Stopping comes before reading the log, so the file is complete by then.
  EXPECT_EQ(server.terminate(), 0);
  std::stringstream log;
  log << std::ifstream(errFile).rdbuf();
  EXPECT_NE(log.str().find("[devserver] GET /api/v1/user/info 200"), std::string::npos) << log.str();
  for (const std::string& secret : {std::string("135790"), std::string("13700001111"), token})
    EXPECT_EQ(log.str().find(secret), std::string::npos) << "logged: " << secret;
}

TEST(DevServerProcess, ABadArgumentStopsTheStart) {
  int status = -1;
  // 70000 lies above 65535, the highest TCP port.
  run(std::string(DEVSERVER_EXE) + " --port 70000 >/dev/null 2>&1", status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

}  // namespace
