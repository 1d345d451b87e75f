// Update and Add: the card edited stop by stop with the line input, and the
// search for a free card that Add fills before it appends one.
#include <string>

#include "phonebook/phoneview.h"
#include "platform/host/files.h"
#include "records/phonerec.h"
#include "ui/event.h"
#include "ui/widgets.h"

namespace phonebook {

namespace {

struct Stop {
  int col, y, width;
};

// Stops 1-9 are the card fields, 10-16 the note lines.
Stop StopOf(int s) {
  if (s <= kCardFields) return {19, 52 + 13 * s, 52};
  return {9, 208 + 13 * (s - kCardFields - 1), 62};
}

// What the line input gives back when no key changed the text: a text longer
// than the stop comes back one short of the stop's width.
std::string Untouched(const std::string& initial, int width) {
  if (initial.size() > static_cast<std::size_t>(width)) return initial.substr(0, static_cast<std::size_t>(width - 1));
  return initial;
}

// Edits the record buffer from stop 1 until Esc. Up goes back a stop (not
// before the first); Enter, Down, PgUp and PgDn go on (not past the last).
void EditFields() {
  int s = 1;
  for (;;) {
    const Stop stop = StopOf(s);
    const std::string initial = FieldText(phoneRecord, s);
    ui::LineInput(stop.col, stop.y, stop.width, initial);
    // A stop the user did not change keeps the stored field byte for byte,
    // even one longer than the stop can show.
    if (ui::lineText != Untouched(initial, stop.width)) SetField(phoneRecord, s, ui::lineText);
    if (ui::exitMove == ui::kScanUp) {
      if (s > 1) --s;
      continue;
    }
    if (ui::exitKey == 27) return;
    if (s < kFieldCount) ++s;
  }
}

}  // namespace

void UpdatePhoneRecord() {
  ShowPhoneRecord();
  OpenPhoneFile(kPhoneFile);
  ReadPhoneRecord(phoneIndex);
  EditFields();
  WritePhoneRecord(phoneIndex);
  ClosePhoneFile();
  ShowPhoneRecord();
  ui::ClearEvent();
}

bool FindFreePhoneSlot() {
  bool found = false;
  (void)plat::IoResult();
  OpenPhoneFile(kPhoneFile);
  ScanPhoneFields(phoneCount, 1, 2, [&found](std::uint32_t n, const std::string_view* field) {
    found = field[0].empty() && field[1].empty();
    if (found) phoneIndex = n;
    return !found;
  });
  ClosePhoneFile();
  (void)plat::IoResult();
  return found;
}

void AddPhoneRecord() {
  if (FindFreePhoneSlot()) {
    UpdatePhoneRecord();
    DrawPhoneForm();
    ShowPhoneRecord();
    ui::ClearEvent();
    return;
  }
  const std::uint32_t oldCount = phoneCount;
  ShowPhoneRecord();
  DrawPhoneForm();
  OpenPhoneFile(kPhoneFile);
  ClearRecord(phoneRecord);
  EditFields();
  AppendPhoneRecord();
  ClosePhoneFile();
  phoneIndex = oldCount;
  DrawPhoneForm();
  ShowPhoneRecord();
  ui::ClearEvent();
}

}  // namespace phonebook
