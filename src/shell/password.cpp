// The start-up password gate. Line 3 of DKWARD.cfg holds either the scrambled
// password (each character plus kPasswordAddend, modulo 256) or a "$argon2id$"
// hash string written by dkpasswd. The typed text is wiped as soon as it has
// been checked; the unscrambled password only ever lives in a local buffer.
#include "shell/password.h"

#include <sodium.h>

#include "platform/core/exitcode.h"
#include "platform/core/input.h"
#include "platform/host/hostfile.h"
#include "shell/mainscreen.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace shell {

std::string typedPassword;

namespace {

constexpr std::size_t kTypedCapacity = 254;
constexpr char kHashPrefix[] = "$argon2id$";

// More characters were typed than typedPassword holds: no password matches.
bool typedOverflow = false;

bool IsHashForm(const std::string& stored) { return stored.rfind(kHashPrefix, 0) == 0; }

}  // namespace

std::string ScramblePassword(const std::string& plain) {
  std::string stored(plain.size(), '\0');
  for (std::size_t i = 0; i < plain.size(); ++i)
    stored[i] = static_cast<char>(static_cast<std::uint8_t>(plain[i]) + kPasswordAddend);
  return stored;
}

bool PasswordMatches(const std::string& stored, const std::string& typed) {
  if (sodium_init() < 0) return false;
  if (IsHashForm(stored)) {
    return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
  }
  if (stored.size() != typed.size()) return false;
  // Unscramble into a buffer of our own and compare in constant time.
  std::string plain(stored.size(), '\0');
  for (std::size_t i = 0; i < stored.size(); ++i)
    plain[i] = static_cast<char>(static_cast<std::uint8_t>(stored[i]) - kPasswordAddend);
  const bool equal = plain.empty() || sodium_memcmp(plain.data(), typed.data(), plain.size()) == 0;
  plat::WipeString(plain);
  return equal;
}

void PasswordBox() {
  ui::FillBox(155, 148, 505, 175, 0, 0, 1);
  ui::FillBox(150, 145, 500, 170, 15, 7, 1);
  ui::SetColor(0);
  ui::Rectangle(151, 146, 499, 169);
  ui::Rectangle(150, 145, 500, 170);
  ui::OutTextXY(166, 155, " PASSWORD :");
  state::LoadSettings();
  ui::EventState.key = 0;
}

void ReadPassword() {
  plat::WipeString(typedPassword);
  typedOverflow = false;
  typedPassword.reserve(kTypedCapacity + 1);  // never reallocated while typing
  int x = 260;
  ui::EventState.key = 0;
  for (;;) {
    ui::WaitEvent();
    if (plat::QuitRequested()) {
      plat::WipeString(typedPassword);
      plat::Exit(0);  // the window was closed: nothing can be typed any more
    }
    if (ui::EventState.mouseButtons != 0) continue;  // a click is no key
    const std::uint8_t key = ui::EventState.key;
    if (key == 13) break;
    ui::SetColor(0);
    ui::OutTextXY(x, 155, "*");
    // A character past the capacity gets its star but is not kept; the
    // entry then matches no password.
    if (typedPassword.size() < kTypedCapacity) typedPassword.push_back(static_cast<char>(key));
    else typedOverflow = true;
    x += 10;
  }
}

void PasswordGate() {
  DrawMainScreen();
  PasswordBox();
  ReadPassword();
  const bool match = !typedOverflow && PasswordMatches(state::Settings.password, typedPassword);
  plat::WipeString(typedPassword);
  plat::ForgetTypedKeys();
  if (!match) plat::Exit(0);
}

}  // namespace shell
