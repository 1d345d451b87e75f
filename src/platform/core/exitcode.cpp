/*
 * Ends a program by exception: the exit hook runs first, then an ExitRequest carrying the code is
 * thrown. A runtime error goes to the handler when one is set, and otherwise prints its message
 * and takes the same way out. Hook and handler are single slots shared by the whole program.
 */
#include "platform/core/exitcode.h"

#include <cerrno>
#include <cstdio>

namespace plat {

namespace {
ExitHook exitHook = nullptr;
RuntimeErrorHandler errorHandler = nullptr;
}  // namespace

RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler) {
  RuntimeErrorHandler before = errorHandler;
  errorHandler = handler;
  return before;
}

ExitHook SetExitHook(ExitHook hook) {
  ExitHook before = exitHook;
  exitHook = hook;
  return before;
}

void RunExitHook() {
  ExitHook hook = exitHook;
  if (hook != nullptr) hook();
}

void Exit(int code) {
  RunExitHook();
  throw ExitRequest{code};
}

void RuntimeError(int code, const char* place) {
  // Copied first, because the calls below may change errno.
  const int hostErrno = errno;
  if (errorHandler != nullptr) errorHandler(code, place, hostErrno);
  std::fprintf(stderr, "Runtime error %d at %s.\n", code, place);
  std::fflush(stderr);
  Exit(code);
}

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kErrAccessDenied;
    case EROFS: return kErrWriteProtected;
    case EBADF: return kErrFileNotOpen;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kErrDiskWrite;
    case EIO: return kErrDiskRead;
    // Other values, 0 included, also count as a failed write.
    default: return kErrDiskWrite;
  }
}

}  // namespace plat
