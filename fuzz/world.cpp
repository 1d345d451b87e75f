/*
 * Gives fuzz runs the same starting state within one process. The first FreshRun makes a scratch
 * directory the working directory, blanks the environment, runs the data-file creator and keeps
 * its files and the loaded settings in memory. Each FreshRun copies those settings back but
 * rewrites no data file itself; RestoreFile does that from the kept bytes. File names are
 * relative, so FreshRun must come before PutFile and RestoreFile.
 */
#include "world.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "dkmake/dkmake.h"
#include "platform/core/exitcode.h"
#include "platform/core/input.h"
#include "platform/headless/headless.h"
#include "platform/host/faults.h"
#include "platform/host/settings.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace fs = std::filesystem;

namespace dkfuzz {

namespace {

std::map<std::string, std::string> madeFiles;
std::string scratch;

// The working directory is left before it is deleted, and errors go to ec so that none throws
// during exit.
void RemoveScratch() {
  std::error_code ec;
  fs::current_path("/", ec);
  fs::remove_all(scratch, ec);
}
state::SettingsRecord defaults;

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PrepareOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  // Memory rather than a disk where there is one: every run rewrites files.
  std::error_code ec;
  const fs::path tmp = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string base = (tmp / "dkfuzz-XXXXXX").string();
  if (mkdtemp(base.data()) == nullptr) std::abort();
  fs::current_path(base);
  scratch = base;
  std::atexit(RemoveScratch);
  // Nothing outside can be found or started, and no device is opened.
  setenv("PATH", "/nonexistent", 1);
  setenv("COMSPEC", "/nonexistent/command", 1);
  setenv("SHELL", "/nonexistent/sh", 1);
  setenv("HOME", base.c_str(), 1);
  setenv("DKWARD_PROGRAM_DIR", "/nonexistent", 1);
  setenv("DKWARD_DATA_DIR", "/nonexistent", 1);
  setenv("DKWARD_PLATFORM_CONF", "/nonexistent/platform.conf", 1);
  setenv("DKWARD_LPT1", "device:/dev/null", 1);
  for (const char* com : {"DKWARD_COM1", "DKWARD_COM2", "DKWARD_COM3", "DKWARD_COM4"})
    setenv(com, "/nonexistent/tty", 1);
  unsetenv("DKWARD_DRIVE_A");
  unsetenv("DKWARD_DATE");
  plat::ReloadConfig();
  plat::headless::Reset();
  // The creator's messages go nowhere.
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dkmake::RunDkmake();
  // Flushed while descriptor 1 still leads to /dev/null; otherwise buffered messages would appear
  // on the restored output.
  std::fflush(stdout);
  dup2(saved, 1);
  close(null);
  close(saved);
  for (const auto& e : fs::directory_iterator(".")) madeFiles[e.path().filename().string()] = ReadAll(e.path());
  state::LoadSettings();
  defaults = state::Settings;
}

}  // namespace

void FreshRun() {
  PrepareOnce();
  plat::faults::Clear();
  plat::headless::Reset();
  ui::InitGraphics();
  ui::EventState = ui::EventRecord{};
  ui::mousePresent = 1;
  ui::clockHeld = 0;
  state::Settings = defaults;
  state::RefreshActivePattern();
  ui::currentDate = ui::CurrentDate{1994, 3, 9, 3};
  ui::todayText = "3/9/94";
}

void PutFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void RestoreFile(const std::string& name) {
  // A name the creator did not make gets an empty entry here, so its file is written with no
  // bytes.
  const std::string& bytes = madeFiles[name];
  PutFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void PushScript(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t op = data[i];
    // A 0 or 0xFE too near the end to have its operands falls to the last branch as a plain key.
    if (op == 0 && i + 1 < size) {
      plat::headless::PushKey(0, data[++i]);
    } else if (op == 0xFE && i + 2 < size) {
      // Bytes 128 and 128 click at 320, 175; 255 and 255 give 637, 348, so no click reaches 640 or
      // 350.
      plat::headless::PushClick(1, data[i + 1] * 640 / 256, data[i + 2] * 350 / 256);
      i += 2;
    } else {
      plat::headless::PushKey(op, plat::KeyForChar(op).scan);
    }
  }
}

// Only ExitRequest is caught; any other exception passes on to the caller.
void Guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const plat::ExitRequest&) {
  }
}

Split SplitInput(const std::uint8_t* data, std::size_t size, std::size_t most) {
  if (size == 0) return {data, 0, data, 0};
  // With most 64, a first byte of 200 gives 200 % 65 = 5; a 4-byte input cuts that to 3 and leaves
  // the rest empty.
  std::size_t n = data[0] % (most + 1);
  if (n > size - 1) n = size - 1;
  return {data + 1, n, data + 1 + n, size - 1 - n};
}

}  // namespace dkfuzz
