// Record files built in memory for the exchange tests.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "records/dailyrec.h"
#include "records/noterec.h"
#include "records/phonerec.h"

namespace dktest {

// One note record: its heading and its body rows of `width`, from cell 1.
inline std::string NoteBytes(const std::string& heading, const std::vector<std::string>& rows = {}, int width = 49) {
  notes::NoteRecord r{};
  notes::SetHeading(r, heading);
  for (std::size_t i = 0; i < rows.size(); ++i)
    std::memcpy(r.body + 1 + width * static_cast<int>(i), rows[i].data(), rows[i].size());
  std::string out(notes::kNoteRecordSize, '\0');
  notes::EncodeNote(r, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

// One daily record: its heading and its 17 rows (fewer given: the rest empty).
inline std::string DailyBytes(const std::string& heading, const std::vector<std::string>& lines = {}) {
  planner::DailyRecord r{};
  planner::SetText(r.heading, heading);
  for (std::size_t i = 0; i < lines.size() && i < planner::kDailyLines; ++i) planner::SetText(r.lines[i], lines[i]);
  std::string out(planner::kDailyRecordSize, '\0');
  planner::EncodeDaily(r, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

// What a command line run gave: its exit code and what it wrote.
struct Outcome {
  int code;
  std::string out, err;
};

// The bytes written to a temporary file; the file is closed.
inline std::string Drain(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

// One phone record: fields 1, 2 ... as given, the rest empty.
inline std::string CardBytes(const std::vector<std::string>& fields) {
  phonebook::PhoneRecord r;
  phonebook::ClearRecord(r);
  for (std::size_t k = 0; k < fields.size(); ++k) phonebook::SetField(r, static_cast<int>(k) + 1, fields[k]);
  std::string out(phonebook::kPhoneRecordSize, '\0');
  phonebook::EncodePhone(r, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

inline std::string Repeat(const std::string& record, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += record;
  return out;
}

}  // namespace dktest
