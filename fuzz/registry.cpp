/*
 * Keeps the fuzz targets by name in a function-local static map, so registrations made during
 * static initialisation find it already constructed.
 */
#include <map>
#include <string>

#include "target.h"

namespace dkfuzz {

namespace {
std::map<std::string, Target>& Targets() {
  static std::map<std::string, Target> targets;
  return targets;
}
}  // namespace

bool Register(const char* name, Target target) {
  Targets()[name] = target;
  return true;
}

Target Find(const char* name) {
  const auto it = Targets().find(name);
  return it == Targets().end() ? nullptr : it->second;
}

}  // namespace dkfuzz
