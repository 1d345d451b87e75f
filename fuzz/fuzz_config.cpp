// DKWARD.cfg: read at start and after every program switch, then drawn with.
// The input is a key script for the main screen and the file's bytes.
#include "shell/mainscreen.h"
#include "shell/password.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "target.h"
#include "world.h"

namespace {

int FuzzConfig(const std::uint8_t* data, std::size_t size) {
  const dkfuzz::Split in = dkfuzz::SplitInput(data, size, 32);
  dkfuzz::FreshRun();
  dkfuzz::PutFile(state::kConfigFile, in.rest, in.restSize);
  dkfuzz::Guarded([&] {
    state::LoadSettings();
    state::RefreshActivePattern();
    // The scrambled form is compared; a hash form would only cost time.
    if (state::Settings.password.rfind("$argon2", 0) != 0) shell::PasswordMatches(state::Settings.password, "key");
    shell::DrawMainScreen();
    dkfuzz::PushScript(in.script, in.scriptSize);
    shell::MainLoop();
  });
  dkfuzz::RestoreFile(state::kConfigFile);
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("config", FuzzConfig)
