/*
 * Points descriptor 2 at /dev/null on construction and puts the saved copy back on destruction.
 */
#include "platform/host/quiet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace plat {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  // Copied to 3 or above, clear of the standard descriptors.
  saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved >= 0 && ::dup2(null, 2) < 0) {
    ::close(saved);
    saved = -1;
  }
  ::close(null);
}

QuietStderr::~QuietStderr() {
  if (saved < 0) return;
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
}

}  // namespace plat
