// The first vCard reader, kept to check the one in use against.
#pragma once
#include <string>
#include <vector>

#include "exchange/vformat.h"

namespace reference {

std::vector<exchange::VCard> ParseVCards(const std::string& text);

}  // namespace reference
