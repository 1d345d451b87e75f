#include "companions/program.h"

#include <cstdio>

#include "platform/core/exitcode.h"
#include "platform/core/hostclock.h"
#include "platform/run/exec.h"
#include "platform/term/term.h"

namespace companions {

int RunOnTerminal(const char* program, int (*screens)()) {
  plat::UseHostClock();  // today is the host's (or the one DKWARD_DATE gives)
  if (!plat::term::Start()) {
    std::fprintf(stderr, "%s: needs a terminal on standard input and output\n", program);
    return 1;
  }
  plat::UseInheritedTerminal();
  int code = 0;
  try {
    code = screens();
  } catch (const plat::ExitRequest&) {
    plat::term::End();
    throw;
  }
  plat::term::End();
  return code;
}

}  // namespace companions
