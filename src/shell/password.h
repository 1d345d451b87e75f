// The start-up password gate.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

// The fixed addend of the scrambled form of line 3 of DKWARD.cfg: every stored
// character is the typed one plus this, modulo 256. Every program of the
// package that writes the scrambled form uses the same value.
constexpr std::uint8_t kPasswordAddend = 0x2A;

extern std::string typedPassword;

void PasswordGate();
void PasswordBox();
void ReadPassword();

// True when `typed` matches the stored line-3 value (scrambled form or a
// "$argon2id$" hash).
bool PasswordMatches(const std::string& stored, const std::string& typed);
std::string ScramblePassword(const std::string& plain);

}  // namespace shell
