// The vCard text format: content lines, folding, escaping, parameters.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

struct VProperty {
  std::string name;                      // upper case, without its group
  std::vector<std::string> types;        // TYPE values, lower case
  std::vector<std::string> components;   // the value split at unescaped ';', unescaped
};

struct VCard {
  std::vector<VProperty> properties;
  // The first property of that name, or nullptr.
  const VProperty* Find(const std::string& name) const;
};

// One content line, escaped and folded at 75 octets (never inside a UTF-8
// character), ended by CR LF. `value` components are joined by ';'. A line
// end in a component (LF, CR LF or CR) is written as the escaped newline.
std::string ContentLine(const std::string& nameAndParams, const std::vector<std::string>& components);
// The same line added to `out`, from `count` components.
void AppendContentLine(std::string& out, std::string_view nameAndParams, const std::string_view* components,
                       std::size_t count);

// Every BEGIN:VCARD .. END:VCARD of the text (lines unfolded, CR LF or LF).
std::vector<VCard> ParseVCards(std::string_view text);
// The same cards handed to `use` one at a time, as they are read.
void ForEachVCard(std::string_view text, const std::function<void(const VCard&)>& use);

}  // namespace exchange
