// dkvcard: the phone book to and from vCard files.
#include "exchange/vcard_cli.h"

#include <string>

#include "exchange/cli.h"
#include "exchange/vcard.h"
#include "platform/core/cmdline.h"
#include "platform/host/datahome.h"
#include "platform/host/datalock.h"

namespace exchange {

namespace {

// Runs the dkvcard command: the command line is checked first, then either the phone book is
// streamed out as vCard text or a file of cards is read whole and added to it. Card data goes to
// `out`, problems and failures to `err`, so redirected output holds no messages. An import reads
// its input, enters the data directory, takes the write lock and only then calls ImportCards.
const plat::CmdUsage kUsage = {
    "dkvcard",
    "export [--data-dir DIR | --home] > cards.vcf\n"
    "  or:  dkvcard import [--dry-run] [--wait] [--data-dir DIR | --home] cards.vcf\n"
    "  or:  dkvcard sync [--wait] [--data-dir DIR | --home] CONTACTS-DIR",
    "Writes the cards of the phone book as vCard 4.0, or adds the cards of a file\n"
    "to the phone book, skipping those it already holds.",
    {{"dry-run", 'n', nullptr, "import: tell what would change and write nothing"},
     plat::kDataDirOption,
     plat::kHomeOption},
    2,
};

}  // namespace

int VcardMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  const plat::CmdLine line = plat::ParseCommandLine(argc, argv, kUsage);
  if (line.exitCode >= 0) return FinishOn(line, out, err);
  const std::string verb = line.args.empty() ? "" : line.args[0];
  // Export takes no file name and refuses both import switches. Past the next check, `!exporting`
  // therefore means an import with exactly one file in args[1].
  const bool exporting = verb == "export" && line.args.size() == 1 && !line.Has("dry-run") && !line.Has("wait");
  if (!exporting && !(verb == "import" && line.args.size() == 2)) return UsageMistake("dkvcard", err);
  plat::FileText text;
  // Done before the directory and the lock, so an unreadable file ends the run with the phone book
  // untouched.
  if (!exporting && !ReadInputFile(line.args[1], text, "dkvcard", err)) return 1;
  if (!plat::EnterChosenDirectory(line, "dkvcard")) return 2;
  if (exporting) {
    CheckedOutput stream{out};
    const VcardExport result = ExportCards([&](std::string_view text) { stream.Write(text); });
    Report(result.problems, err, "dkvcard: ");
    return stream.Finish("dkvcard", err) ? 0 : kExitWriteFailed;
  }
  // Held before ImportCards looks for duplicates and free records, since its writes depend on what
  // it found. A dry run writes nothing and goes without.
  if (!line.Has("dry-run") && !plat::LockForWriting("dkvcard", line.Has("wait"), err)) return plat::kExitLocked;
  const VcardImport result = ImportCards(text.Text(), line.Has("dry-run"));
  text.Free();  // read whole; not needed for the report
  std::string changes;
  std::size_t length = 0;
  for (const std::string& c : result.changes) length += c.size() + 1;
  changes.reserve(length);
  for (const std::string& c : result.changes) {
    changes += c;
    changes += '\n';
  }
  // The result is kept until the end, so a failed write of the list doesn't hide the import's own
  // problems or failure.
  const bool written = WriteOutput(out, changes, "dkvcard", err);
  Report(result.problems, err, "dkvcard: ");
  if (result.skipped > 0) std::fprintf(err, "dkvcard: %d card(s) already in the phone book were skipped\n", result.skipped);
  if (!result.failure.empty()) {
    std::fprintf(err, "dkvcard: %s\n", result.failure.c_str());
    std::fprintf(err, "dkvcard: %d card(s) were written before the failure (listed above), nothing after it\n",
                 result.added);
    return kExitWriteFailed;
  }
  if (result.cards == 0) {
    std::fprintf(err, "dkvcard: %s holds no vCard (no BEGIN:VCARD ... END:VCARD); nothing was imported\n",
                 line.args[1].c_str());
    return 1;
  }
  // Cards already present count as success: three cards all skipped give 0, three neither added
  // nor skipped give 1.
  if (result.added == 0 && result.skipped == 0) {
    std::fprintf(err, "dkvcard: none of the %d card(s) of %s could be imported\n", result.cards, line.args[1].c_str());
    return 1;
  }
  return written ? 0 : kExitWriteFailed;
}

}  // namespace exchange
