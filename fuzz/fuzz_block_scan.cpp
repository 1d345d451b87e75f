// The block scans of the record files (headings of note and daily records,
// fields of phone cards) over a file of any bytes held in memory: every
// record of the file is visited once, in order, with the bytes it holds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "records/dailyrec.h"
#include "records/keylists.h"
#include "records/noterec.h"
#include "records/phonerec.h"
#include "target.h"

namespace {

// One file in memory, written anew for each input.
const std::string& MemoryFile(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("dkfuzz-records", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
    std::abort();
  return path;
}

void ScanHeadingsOf(const std::string& path, const std::uint8_t* data, std::size_t size, std::uint32_t recordSize) {
  const auto whole = static_cast<std::uint32_t>(size / recordSize);
  std::uint32_t next = 0;
  calendar::ScanHeadings(path, recordSize, whole + 2, [&](std::uint32_t n, std::string_view heading) {
    const std::uint8_t* r = data + static_cast<std::size_t>(n) * recordSize;
    const std::size_t length = r[0] > 80 ? 80 : r[0];
    if (n != next++ || n >= whole || heading != std::string_view(reinterpret_cast<const char*>(r + 1), length))
      std::abort();
    return true;
  });
  if (next != whole) std::abort();
}

int FuzzBlockScan(const std::uint8_t* data, std::size_t size) {
  const std::string& path = MemoryFile(data, size);
  ScanHeadingsOf(path, data, size, notes::kNoteRecordSize);
  ScanHeadingsOf(path, data, size, planner::kDailyRecordSize);

  phonebook::OpenPhoneFile(path);
  phonebook::CountPhoneRecords();
  if (phonebook::phoneCount != size / phonebook::kPhoneRecordSize) std::abort();
  std::uint32_t next = 0;
  phonebook::ScanPhoneFields(phonebook::phoneCount, 1, phonebook::kFieldCount,
                             [&](std::uint32_t n, const std::string_view* fields) {
                               phonebook::PhoneRecord r;
                               phonebook::DecodePhone(data + static_cast<std::size_t>(n) * phonebook::kPhoneRecordSize, r);
                               for (int k = 1; k <= phonebook::kFieldCount; ++k)
                                 if (fields[k - 1] != phonebook::FieldText(r, k)) std::abort();
                               if (n != next++) std::abort();
                               return true;
                             });
  if (next != phonebook::phoneCount) std::abort();
  phonebook::ClosePhoneFile();
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("block_scan", FuzzBlockScan)
