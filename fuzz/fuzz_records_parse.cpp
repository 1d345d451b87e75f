// The record formats from memory: a note, daily, phone or reminder record of
// any bytes decodes and encodes back to the same bytes, its fields give
// texts within their capacity, and the dates in headings and day keys read
// without fault; a day key that reads as a date is made again the same way.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/dates.h"
#include "records/dailyrec.h"
#include "records/heading.h"
#include "records/noterec.h"
#include "records/phonerec.h"
#include "target.h"

namespace {

constexpr std::size_t kLargest = std::max({notes::kNoteRecordSize, planner::kDailyRecordSize,
                                           phonebook::kPhoneRecordSize});

template <typename Record, typename Decode, typename Encode>
void RoundTrip(const std::uint8_t* bytes, std::size_t size, Decode decode, Encode encode, Record& r) {
  std::uint8_t again[kLargest];
  decode(bytes, r);
  encode(r, again);
  if (std::memcmp(bytes, again, size) != 0) std::abort();  // a field read or written out of place
}

int FuzzRecordsParse(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t bytes[kLargest] = {};
  std::memcpy(bytes, data + 1, std::min(size - 1, kLargest));
  switch (data[0] % 4) {
    case 0: {  // a note or a reminder
      notes::NoteRecord r;
      RoundTrip(bytes, notes::kNoteRecordSize, notes::DecodeNote, notes::EncodeNote, r);
      if (notes::Heading(r).size() > notes::kHeadingCapacity) std::abort();
      int month = 0, day = 0;
      reminders::HeadingDate(r, month, day);
      reminders::DecimalValue(notes::Heading(r), (data[0] & 4) != 0);
      break;
    }
    case 1: {
      planner::DailyRecord r;
      RoundTrip(bytes, planner::kDailyRecordSize, planner::DecodeDaily, planner::EncodeDaily, r);
      for (const planner::DailyText& t : r.lines)
        if (planner::Text(t).size() > 80) std::abort();
      break;
    }
    case 2: {
      phonebook::PhoneRecord r;
      RoundTrip(bytes, phonebook::kPhoneRecordSize, phonebook::DecodePhone, phonebook::EncodePhone, r);
      for (int k = 1; k <= phonebook::kFieldCount; ++k)
        if (static_cast<int>(phonebook::FieldText(r, k).size()) > phonebook::Capacity(k)) std::abort();
      break;
    }
    default: {  // a day key or a command line's date
      const std::string text(reinterpret_cast<const char*>(data + 1), std::min<std::size_t>(size - 1, 16));
      int y = 0, m = 0, d = 0;
      if (exchange::ParseDayKey(text, y, m, d)) {
        int y2 = 0, m2 = 0, d2 = 0;
        if (!exchange::ParseDayKey(exchange::DayKeyOf(y, m, d), y2, m2, d2) || y2 != y || m2 != m || d2 != d)
          std::abort();
      }
      exchange::ParseIsoDate(text, y, m, d);
      break;
    }
  }
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("records_parse", FuzzRecordsParse)
