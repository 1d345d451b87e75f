// Host file descriptors inside the platform layer: writing a buffer whole,
// opening a data file without blocking, and creating a new file of our own.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace plat::hostio {

// Writes all len bytes (at offset `at`, or at the file position when `at` is
// negative), retrying after signals. 0 when done, else the errno of the
// failure; a write that takes no byte counts as a full disk (ENOSPC).
int WriteWhole(int fd, const void* data, std::size_t len, off_t at = -1);

// Opens an existing data file (`flags` of open(2), O_CLOEXEC is added)
// without waiting on it and keeps it only when it is a regular file: a FIFO,
// a device or a directory is closed again and gives -1 with errno EACCES.
// A symbolic link is followed. -1 with errno set on any failure.
int OpenRegular(const std::string& path, int flags);

// Creates `path` as a new file with `mode` (before the umask), never
// opening an entry that exists and never through a symbolic link, even a
// dangling one. The descriptor (write-only), or -1 with errno (EEXIST).
int CreateExclusive(const std::string& path, mode_t mode);

// The changing calls besides writes, each counted and failed by the fault
// injector like a write and seen by the simulated power cut: flushing a
// file's data to the disk, flushing a directory's entries (its path), removing
// an entry, and cutting a file to a size. 0 or the errno of the failure.
int SyncData(int fd);
int SyncDirectory(const std::string& dir);
int Remove(const std::string& path);
int Truncate(int fd, off_t size);

// Asks the kernel to begin writing bytes [at, at + len) of the file to the
// disk now, without waiting: a long save's later flush then has less left
// to do. Durability still comes from SyncData alone.
void StartWriteBack(int fd, off_t at, std::size_t len);

// The directory part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path);

// The run-time error number of a write that failed with errno `err`: as
// DosErrorFromErrno, but a failing disk (EIO) is a write fault (101) here.
int DosWriteError(int err);

}  // namespace plat::hostio
