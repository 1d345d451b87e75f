/*
 * Parses the command line, enters the chosen directory and only then runs the body, turning an
 * ExitRequest thrown there into the exit code.
 */
#include "platform/program_main.h"

#include "platform/datahome.h"
#include "platform/exitcode.h"

namespace plat {

int RunMain(int argc, char** argv, const CmdSpec& spec, ProgramBody body) {
  const CmdLine line = ParseCommandLine(argc, argv, spec);
  if (line.exitCode >= 0) return FinishCommandLine(line);
  if (!EnterChosenDirectory(line, spec.program)) return 1;
  try {
    return body(line);
  } catch (const ExitRequest& request) {
    return request.code;
  }
}

}  // namespace plat
