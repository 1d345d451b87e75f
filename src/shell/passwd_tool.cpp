// dkpasswd: the password of the start-up gate as an argon2id hash in line 3
// of DKWARD.cfg. Neither the password nor the hash is ever shown.
#include "shell/passwd_tool.h"

#include <sodium.h>

#include <cstdint>
#include <cstdio>

#include "platform/core/cp437.h"
#include "platform/host/files.h"
#include "platform/host/hostfile.h"
#include "state/settings.h"

namespace shell {

namespace {

constexpr std::size_t kMaxPassword = 254;          // characters the box keeps
constexpr std::size_t kMaxLineBytes = kMaxPassword * 3;  // their UTF-8 form at most
constexpr std::size_t kMaxConfigBytes = 1 << 20;
constexpr int kConfigMode = 0600;

int Fail(const char* message) {
  std::fprintf(stderr, "dkpasswd: %s\n", message);
  return 1;
}

bool ReadConfig(const std::string& name, std::string& text) {
  return plat::ReadWholeFile(name, text, kMaxConfigBytes + 1) && text.size() <= kMaxConfigBytes;
}

// Codes the password box can never receive: Enter (13) ends the entry, and
// the event wait takes 255 (a no-break space) for "no key".
bool ReachesTheBox(const std::string& keys) {
  for (const char c : keys)
    if (c == '\r' || static_cast<std::uint8_t>(c) == 255) return false;
  return true;
}

// Asks for the new password twice; on success `keys` holds it as the
// password box would receive it. The message of a failure is in `why`.
bool AskNewPassword(SecretReader reader, std::string& keys, const char*& why) {
  std::string first, second;
  first.reserve(kMaxLineBytes + 2);
  second.reserve(kMaxLineBytes + 2);
  keys.reserve(kMaxLineBytes + 1);
  bool ok = false;
  why = nullptr;
  const int r1 = reader("New password: ", first, kMaxLineBytes);
  const int r2 = r1 == plat::kSecretRead ? reader("Repeat it: ", second, kMaxLineBytes) : r1;
  if (r1 == plat::kSecretTooLong || r2 == plat::kSecretTooLong) {
    why = "the password is too long (at most 254 characters); nothing changed";
  } else if (r1 != plat::kSecretRead || r2 != plat::kSecretRead) {
    why = "no password was entered; nothing changed";
  } else if (first.size() != second.size() ||
             sodium_memcmp(first.data(), second.data(), first.size()) != 0) {
    why = "the two entries differ; nothing changed";
  } else if (first.empty()) {
    why = "an empty password is no password: use --clear to remove it";
  } else if (!Utf8ToKeyCodes(first, keys)) {
    why = "the password holds a character that cannot be typed at the password box; nothing changed";
  } else if (!ReachesTheBox(keys)) {
    why = "the password holds a carriage return or a no-break space, which the password box cannot receive; "
          "nothing changed";
  } else if (keys.size() > kMaxPassword) {
    why = "the password is too long (at most 254 characters); nothing changed";
  } else {
    ok = true;
  }
  plat::WipeString(first);
  plat::WipeString(second);
  if (!ok) plat::WipeString(keys);
  return ok;
}

}  // namespace

bool Utf8ToKeyCodes(const std::string& utf8, std::string& out) {
  out.clear();
  for (const char32_t ch : plat::Utf8ToUnicode(utf8)) {
    if (ch == plat::kMalformed) return false;
    if (ch < 0x80) {
      out.push_back(static_cast<char>(ch));
      continue;
    }
    // The keyboard gives the upper half of the code page; a glyph code below
    // 32 is no key.
    const int code = plat::UnicodeToCp437(ch);
    if (code < 128) return false;
    out.push_back(static_cast<char>(code));
  }
  return true;
}

bool ReplaceLineThree(const std::string& text, const std::string& line, std::string& out) {
  std::size_t pos = 0;
  for (int ends = 0; ends < 2; ++ends) {
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
    if (pos >= text.size()) return false;
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    ++pos;
  }
  std::size_t end = pos;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  out.reserve(text.size() - (end - pos) + line.size());
  out.assign(text, 0, pos);
  out += line;
  out.append(text, end, std::string::npos);
  return true;
}

int RunPasswdTool(bool clear, SecretReader reader) {
  // The same file the program reads.
  const std::string name = plat::ResolveName(state::kConfigFile);
  if (plat::FindEntryAnyCase(name).empty()) return Fail("there is no DKWARD.cfg in this directory (run dkmake first)");
  std::string text;
  if (!ReadConfig(name, text)) return Fail("DKWARD.cfg cannot be read");
  std::string probe;
  if (!ReplaceLineThree(text, "", probe)) return Fail("DKWARD.cfg has fewer than three lines; nothing changed");

  std::string line3;
  if (!clear) {
    if (sodium_init() < 0) return Fail("the hashing library cannot start");
    std::string keys;
    const char* why = nullptr;
    if (!AskNewPassword(reader, keys, why)) return Fail(why);
    char hash[crypto_pwhash_STRBYTES];
    const int hashed = crypto_pwhash_str(hash, keys.data(), keys.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_MEMLIMIT_INTERACTIVE);
    plat::WipeString(keys);
    if (hashed != 0) return Fail("not enough memory to compute the password hash; nothing changed");
    line3 = hash;
    sodium_memzero(hash, sizeof hash);
  }

  std::string updated;
  ReplaceLineThree(text, line3, updated);
  // The hash and the other settings are the user's alone.
  const int err = plat::ReplaceFile(name, updated, kConfigMode);
  if (err != 0) {
    std::fprintf(stderr, "dkpasswd: DKWARD.cfg cannot be written (DOS error %d); nothing changed\n", err);
    return 1;
  }
  std::puts(clear ? "Password removed." : "Password set.");
  return 0;
}

}  // namespace shell
