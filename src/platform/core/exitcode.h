// How a program ends. Exit runs the registered exit hook (graphics off) and
// unwinds to main, which returns the code.
#pragma once

namespace plat {

struct ExitRequest {
  int code;
};

using ExitHook = void (*)();
// Returns the hook that was registered before.
ExitHook SetExitHook(ExitHook hook);
void RunExitHook();

[[noreturn]] void Exit(int code);

// "Runtime error N at PLACE." on standard error, then Exit(N); with a
// handler set, the handler instead (it must throw or end the program).
[[noreturn]] void RuntimeError(int code, const char* place);

// For the command-line tools, which tell a failure in the host's words:
// called with the error number, the place and the errno of the host at the
// moment of the error. Returns the handler set before.
using RuntimeErrorHandler = void (*)(int code, const char* place, int hostErrno);
RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler);

// Error numbers of the run-time error report.
enum : int {
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrAccessDenied = 5,
  kErrDiskRead = 100,
  kErrDiskWrite = 101,
  kErrFileNotAssigned = 102,
  kErrFileNotOpen = 103,
  kErrWriteProtected = 150,
};

// Maps a host errno to the error number above.
int DosErrorFromErrno(int err);

}  // namespace plat
