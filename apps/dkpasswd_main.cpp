// dkpasswd: sets or clears the start-up password in DKWARD.cfg.
#include "platform/exitcode.h"
#include "platform/hostfile.h"
#include "shell/passwd_tool.h"

int main(int argc, char** argv) {
  try {
    return shell::RunPasswdTool(argc - 1, argv + 1, plat::ReadSecretLine);
  } catch (const plat::ExitRequest& request) {
    return request.code;
  }
}
