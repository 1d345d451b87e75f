#include "companions/notefile.h"

#include "platform/host/files.h"
#include "platform/host/hostfile.h"

namespace companions {

NoteFile LoadNoteFile(const std::string& name) {
  NoteFile f;
  f.name = name;
  std::string bytes;
  const std::string path = plat::ResolveName(name);
  if (!plat::FileExists(path) || !plat::ReadWholeFile(path, bytes, std::size_t{1} << 28)) return f;
  f.found = true;
  const std::size_t count = bytes.size() / notes::kNoteRecordSize;
  f.tailBytes = bytes.size() % notes::kNoteRecordSize;
  f.records.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    notes::DecodeNote(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * notes::kNoteRecordSize, f.records[i]);
  return f;
}

bool SaveNote(NoteFile& file, std::uint32_t n, const notes::NoteRecord& r) {
  if (n > file.records.size()) return false;
  if (n == file.records.size() && file.tailBytes != 0) return false;
  // A file that is not there yet is made empty first, as the data-file
  // creator makes it.
  if (!file.found && plat::FindEntryAnyCase(file.name).empty()) plat::CreateNewFile(file.name, "");
  notes::noteRecord = r;
  plat::IoResult();
  notes::OpenNoteFile(file.name);
  if (plat::IoResult() != 0) return false;
  notes::WriteNote(n);
  notes::CloseNoteFile();
  if (n == file.records.size())
    file.records.push_back(r);
  else
    file.records[n] = r;
  file.found = true;
  return true;
}

notes::NoteRecord EmptyNote() { return notes::NoteRecord{}; }

}  // namespace companions
