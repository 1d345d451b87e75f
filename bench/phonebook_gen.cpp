/*
 * Encodes each card into one buffer that is reused for the whole run, then writes it out; the
 * contents follow from the index alone, so equal counts give equal files.
 */
#include "phonebook_gen.h"

#include <fstream>
#include <vector>

#include "records/phonerec.h"

namespace dkbench {

void GeneratePhoneFile(const std::string& path, std::uint32_t count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<std::uint8_t> bytes(phonebook::kPhoneRecordSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Made anew for each card, so fields 5, 8 and 9, never set here, keep their initial state.
    phonebook::PhoneRecord r{};
    const std::string n = std::to_string(i);
    phonebook::SetField(r, 1, (i % 2 == 0 ? "Consolidated Widgets " : "Acme Tools ") + n);
    phonebook::SetField(r, 2, "Contact " + n);
    phonebook::SetField(r, 3, "Buyer");
    // The remainder keeps four digits: card 8999 gets 555-9999 and card 9000 starts again at
    // 555-1000.
    phonebook::SetField(r, 4, "555-" + std::to_string(1000 + i % 9000));
    phonebook::SetField(r, 6, std::to_string(i % 997) + " Main Street");
    phonebook::SetField(r, 7, "Springfield");
    phonebook::SetField(r, 10, "Met at the trade fair; prefers calls in the morning.");
    phonebook::SetField(r, 11, "Account " + n);
    phonebook::EncodePhone(r, bytes.data());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace dkbench
