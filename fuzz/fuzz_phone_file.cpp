// HBPHONE.dat, of any length, in the phone book; the input is a key script
// and the file's bytes.
#include "phonebook/phonebook.h"
#include "records/phonerec.h"
#include "target.h"
#include "world.h"

namespace {

int FuzzPhoneFile(const std::uint8_t* data, std::size_t size) {
  const dkfuzz::Split in = dkfuzz::SplitInput(data, size, 48);
  dkfuzz::FreshRun();
  dkfuzz::PutFile(phonebook::kPhoneFile, in.rest, in.restSize);
  dkfuzz::PushScript(in.script, in.scriptSize);
  dkfuzz::Guarded([] { phonebook::RunPhoneBook(); });
  dkfuzz::RestoreFile(phonebook::kPhoneFile);
  dkfuzz::RestoreFile("HPHNOTE.DAT");
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("phone_file", FuzzPhoneFile)
