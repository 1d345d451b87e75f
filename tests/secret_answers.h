// dkpasswd's terminal in tests: the lines it reads come from a list.
#pragma once
#include <string>
#include <vector>

#include "platform/host/hostfile.h"

namespace dktest {

// The lines the next reads give, first one first; then "no input".
inline std::vector<std::string> secretAnswers;

inline int ScriptedSecret(const char*, std::string& out, std::size_t) {
  if (secretAnswers.empty()) return plat::kSecretNoInput;
  out = secretAnswers.front();
  secretAnswers.erase(secretAnswers.begin());
  return plat::kSecretRead;
}

}  // namespace dktest
