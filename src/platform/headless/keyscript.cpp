/*
 * Turns script text into items on the headless queue: the file is read whole, split into lines,
 * and each line parsed by its first word. Reset must come before loading, because it empties the
 * queue.
 */
#include "platform/headless/keyscript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/headless/headless.h"

namespace plat {

namespace {

bool QueueLine(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  if (!(in >> word) || word[0] == '#') return true;
  if (word == "text") {
    // Skips the word and one blank, so further blanks are typed: two blanks before an "a" queue a
    // space and the "a". A bare "text" gives 5, past its size of 4, and queues nothing.
    const std::size_t at = line.find("text") + 5;
    if (at <= line.size()) headless::PushText(line.substr(at));
    return true;
  }
  int a = 0, b = 0, c = 0, d = 0;
  if (word == "key" && in >> a >> b) {
    headless::PushKey(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
    return true;
  }
  if (word == "click" && in >> a >> b) {
    if (!(in >> c)) c = 1;
    headless::PushClick(static_cast<std::uint16_t>(c), a, b);
    return true;
  }
  if (word == "time" && in >> a >> b >> c >> d) {
    headless::PushTime(a, b, c, d);
    return true;
  }
  if (word == "date" && in >> a >> b >> c) {
    headless::SetHostDate(a, b, c);
    return true;
  }
  return false;
}

}  // namespace

bool LoadKeyScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  return QueueKeyScript(text.str());
}

bool QueueKeyScript(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Lets scripts with CR LF line ends through.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!QueueLine(line)) return false;
  }
  return true;
}

bool UseKeyScriptIfNamed() {
  const char* path = std::getenv(kKeyScriptVariable);
  if (path == nullptr || *path == '\0') return false;
  headless::Reset();
  // A script that fails part way is still played up to the bad line, and no window opens.
  if (!LoadKeyScript(path)) std::fprintf(stderr, "dkward: the key script %s cannot be played whole\n", path);
  return true;
}

}  // namespace plat
