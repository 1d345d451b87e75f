// A large HBPHONE.dat for the phone book's benchmarks.
#pragma once
#include <cstdint>
#include <string>

namespace dkbench {

// Writes `count` business cards: every other company is "Consolidated ...",
// the rest "Acme ...", each with a contact, a phone number, an address and
// two note lines. Written a card at a time, so the generator itself stays small.
void GeneratePhoneFile(const std::string& path, std::uint32_t count);

}  // namespace dkbench
