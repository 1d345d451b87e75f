// The programs as a user starts them from a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "harness.h"

namespace {

// The code is -1 when the command could not be started or did not end by exiting, for example when
// a signal killed it.
struct Result {
  int code;
  std::string output;
};

Result Shell(const std::string& command) {
  Result r{-1, {}};
  // Standard error is joined to standard output, because the pipe carries only the latter.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr) r.output += buf;
  // Waits for the command to end; its exit code is known only then.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const std::string kDkward = std::string(DK_BUILD_DIR) + "/dkward";

TEST(Programs, HelpAndVersionAnswerOnTheTerminal) {
  Result help = Shell(kDkward + " --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("Usage: dkward"), std::string::npos);
  Result version = Shell(kDkward + " --version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.output, "Deskward Plus 1.6\n");
}

TEST(Programs, WithoutADisplayTheGraphicsErrorEndsWithCode1) {
  dktest::ScratchDir dir;
  // Removing both display variables while forcing the x11 driver leaves SDL nothing to open,
  // whatever desktop the tests run on.
  Result r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DKWARD_HOME=" + dir.path() + " " + kDkward +
                   " </dev/null");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("Graphics error: "), std::string::npos) << r.output;
}

}  // namespace
