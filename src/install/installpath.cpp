/*
 * Turns a typed path into a drive number and a list of directory names by text alone, without
 * asking whether any of them exist. The drive letter is split off before the characters are
 * checked, so that its colon passes, and `out` is written only on success.
 */
#include "install/installpath.h"

#include <cctype>

namespace install {

namespace {

bool Allowed(unsigned char c) { return c >= 32 && c != 127 && c != '/' && c != '*' && c != '?' && c != ':'; }

}  // namespace

bool ParseInstallPath(const std::string& text, int currentDrive, const std::vector<std::string>& here,
                      InstallPath& out) {
  // Spaces around the path carry no meaning (the field pads with them).
  const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  std::string rest = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  int drive = currentDrive;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    drive = std::toupper(static_cast<unsigned char>(rest[0])) - 'A';
    rest = rest.substr(2);
  }
  if (first == std::string::npos || drive < 0) return false;
  for (unsigned char c : rest)
    if (!Allowed(c)) return false;
  std::vector<std::string> parts;
  // With A current and standing in \WORK, NOTES gives WORK, NOTES; \NOTES and C:NOTES give just
  // NOTES.
  if ((rest.empty() || rest[0] != '\\') && drive == currentDrive) parts = here;
  std::size_t at = 0;
  while (at <= rest.size()) {
    std::size_t end = rest.find('\\', at);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  out = InstallPath{drive, parts};
  return true;
}

}  // namespace install
