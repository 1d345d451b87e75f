// The phone book to and from vCard 4.0.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/vformat.h"
#include "records/phonerec.h"

namespace exchange {

struct VcardExport {
  std::string vcf;
  std::vector<std::string> problems;
  int cards = 0;
};

// The non-empty cards of HBPHONE.dat (read, never written), mapped by the
// phone-book kind of DKWARD.cfg.
VcardExport ExportCards();
// The same, handed to `write` a piece at a time (`vcf` stays empty).
using CardWriter = std::function<void(std::string_view)>;
VcardExport ExportCards(const CardWriter& write);

struct VcardImport {
  std::vector<std::string> changes;   // one line per card added
  std::vector<std::string> problems;  // cut fields, skipped cards, replaced characters
  int added = 0;
  int skipped = 0;                    // already present
  int cards = 0;                      // BEGIN:VCARD .. END:VCARD in the text
  std::string failure;                // the phone book could not be written; `changes` were made before
};

// Adds each card as the phone book's Add does: the first free record, else
// at the end. A card whose first two fields equal those of a stored card is
// skipped. With `dryRun` nothing is written.
VcardImport ImportCards(std::string_view vcfText, bool dryRun);

// One card as the export writes it (UID hbphone-RECORD@deskward), and the
// fields 1-16 an import gives a card (UTF-8; [0] names what found no free
// note line, "" when all fit), both by the phone-book kind of the loaded
// DKWARD.cfg.
std::string CardVcf(const phonebook::PhoneRecord& r, std::uint32_t record);
std::vector<std::string> CardFieldValues(const VCard& card);
// The note line "LABEL: value" an import makes of a property without a field
// of its own; "" for one it passes over.
std::string ExtraNoteLine(const VProperty& p);

}  // namespace exchange
