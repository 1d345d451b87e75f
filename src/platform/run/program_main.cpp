/*
 * Carries a program from its command line through its directory to its body, and turns an
 * ExitRequest thrown by the body into the exit code.
 */
#include "platform/run/program_main.h"

#include "platform/core/exitcode.h"
#include "platform/host/datahome.h"

namespace plat {

int RunMain(int argc, char** argv, const CmdUsage& usage, ProgramBody body) {
  const CmdLine line = ParseCommandLine(argc, argv, usage);
  // Zero ends the program too; only a negative code means go on.
  if (line.exitCode >= 0) return FinishCommandLine(line);
  if (!EnterChosenDirectory(line, usage.program)) return 1;
  try {
    return body(line);
  } catch (const ExitRequest& request) {
    return request.code;
  }
}

}  // namespace plat
