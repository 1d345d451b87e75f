// Find with its match browse, Move and Delete.
#include <charconv>
#include <cstdint>
#include <string>

#include "phonebook/phonecmds.h"
#include "phonebook/phoneview.h"
#include "platform/host/files.h"
#include "records/phonerec.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/question.h"
#include "ui/widgets.h"

namespace phonebook {

std::vector<std::uint32_t> matchList;

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWith(std::string_view field, const std::string& text) {
  if (field.size() < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (Upper(field[i]) != Upper(text[i])) return false;
  return true;
}

// Find's entry box, drawing colour 0 after it.
void EntryBox(int x1, int x2) {
  ui::FillBox(x1, 113, x2, 128, 0, 7, 1);
  ui::SetColor(0);
  ui::Rectangle(x1, 113, x2, 128);
}

void ShowMatch(std::size_t i) {
  phoneIndex = matchList[i - 1];
  browseMode = true;
  ShowPhoneRecord();
  ui::SetColor(0);
  ui::OutTextXY(16, 340, "                      PRESS KEY FOR NEXT RECORD FOUND ");
  ui::FillBox(450, 335, 650, 350, 0, 7, 1);
  ui::OutTextXY(20, 340, "RECORD COUNT");
  ui::FillBox(120, 335, 160, 350, 0, 7, 1);
  ui::OutTextXY(120, 340, std::to_string(phoneIndex + 1ULL));
  ui::OutTextXY(495, 340, std::to_string(i));
  ui::OutTextXY(520, 340, "OF");
  ui::OutTextXY(550, 340, std::to_string(matchList.size()));
}

}  // namespace

void FindPhoneRecords(const std::string& text) {
  matchList.clear();
  const int k = fieldRow < 1 ? 1 : (fieldRow > kCardFields ? kCardFields : fieldRow);
  (void)plat::IoResult();
  OpenPhoneFile(kPhoneFile);
  // Every card up to the end of the file, whatever the count said.
  ScanPhoneFields(UINT32_MAX, k, k, [&text](std::uint32_t n, const std::string_view* field) {
    if (StartsWith(field[0], text)) matchList.push_back(n);
    return true;
  });
  ClosePhoneFile();
  (void)plat::IoResult();
}

void FindPhone() {
  matchList.clear();
  ui::DrawQuestionBox();
  EntryBox(150, 500);
  ui::OutTextXY(96, 118, "  FIND : ");
  ui::SetColor(7);
  ui::LineInput(21, 118, 40, "");
  FindPhoneRecords(ui::lineText);
  ui::FillBox(0, 335, 650, 350, 0, 7, 1);
  for (std::size_t i = 1; i <= matchList.size(); ++i) {
    ShowMatch(i);
    if (i == matchList.size()) break;
    ui::WaitEvent();
    if (ui::EventState.key == 27) break;
  }
  // Only the key is forgotten: a click or a scan code that moved the browse
  // on to its last match still counts for the tests after Find (the ESC
  // corner leaves, Down moves the field bar). Home and End do not jump away
  // from the last match, which stays the current card.
  ui::EventState.key = 0;
  if (ui::ScanIs(ui::kScanHome) || ui::ScanIs(ui::kScanEnd)) ui::EventState.extKey = 0;
  DrawPhoneScreen();
  browseMode = false;
  ShowPhoneRecord();
}

std::int64_t MoveTarget(const std::string& text) {
  std::size_t from = 0;
  while (from < text.size() && text[from] == ' ') ++from;
  std::int64_t value = 0;
  const char* first = text.data() + from;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return 0;
  return value;
}

void MovePhoneRecord() {
  ui::ClearEvent();
  ui::AskMoveTarget(phoneIndex + 1ULL, 40);
  const std::int64_t target = MoveTarget(ui::lineText);
  ui::AskOverwrite(target);
  if (ui::KeyIs('y') && target >= 1 && target <= static_cast<std::int64_t>(phoneCount)) {
    OpenPhoneFile(kPhoneFile);
    WritePhoneRecord(static_cast<std::uint32_t>(target - 1));
    ClosePhoneFile();
  }
  DrawPhoneScreen();
  browseMode = false;
  ShowPhoneRecord();
}

void DeletePhoneRecord() {
  if (ui::AskDeleteRecord()) {
    OpenPhoneFile(kPhoneFile);
    ClearRecord(phoneRecord);
    WritePhoneRecord(phoneIndex);
    ClosePhoneFile();
  }
  DrawPhoneScreen();
  ShowPhoneRecord();
}

}  // namespace phonebook
