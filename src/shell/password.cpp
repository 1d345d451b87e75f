// Placeholder until the password gate lands.
#include "shell/password.h"

namespace shell {
std::string typedPassword;
void PasswordGate() {}
void PasswordBox() {}
void ReadPassword() {}
bool PasswordMatches(const std::string& stored, const std::string& typed) { return stored.empty() && typed.empty(); }
std::string ScramblePassword(const std::string& plain) { return plain; }
}  // namespace shell
