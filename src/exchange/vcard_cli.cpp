// dkvcard: the phone book to and from vCard files.
#include "exchange/vcard_cli.h"

#include <string>
#include <vector>

#include "exchange/cli.h"
#include "exchange/vcard.h"

namespace exchange {

namespace {

constexpr const char* kUsage =
    "Usage: dkvcard export [--data-dir DIR] > cards.vcf\n"
    "       dkvcard import [--dry-run] [--data-dir DIR] cards.vcf\n"
    "Writes the cards of the phone book as vCard 4.0, or adds the cards of a file\n"
    "to the phone book, skipping those it already holds.\n";

void Report(const std::vector<std::string>& lines, std::FILE* to, const char* prefix) {
  for (const std::string& line : lines) std::fprintf(to, "%s%s\n", prefix, line.c_str());
}

}  // namespace

int VcardMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "--help" || verb == "-h") {
    std::fputs(kUsage, out);
    return 0;
  }
  if (verb == "--version") {
    std::fputs("dkvcard (Deskward Plus) 1.6\n", out);
    return 0;
  }
  if (verb != "export" && verb != "import") {
    std::fprintf(err, verb.empty() ? "dkvcard: export or import?\n%s" : "dkvcard: unknown command\n%s", kUsage);
    return 2;
  }
  std::vector<CliOption> options = {{"--data-dir", true, ""}};
  if (verb == "import") options.push_back({"--dry-run", false, ""});
  std::vector<std::string> operands;
  if (!ReadOptions(argc, argv, 2, options, operands, "dkvcard", err)) return 2;
  if (operands.size() != (verb == "import" ? 1u : 0u)) {
    std::fprintf(err, "dkvcard: %s\n", verb == "import" ? "import takes one .vcf file" : "export takes no file");
    return 2;
  }
  std::string text;
  if (verb == "import" && !ReadInputFile(operands[0], text, "dkvcard", err)) return 1;
  if (!EnterDataDir(OptionValue(options, "--data-dir"), "dkvcard", err)) return 2;
  if (verb == "export") {
    const VcardExport result = ExportCards();
    Report(result.problems, err, "dkvcard: ");
    std::fwrite(result.vcf.data(), 1, result.vcf.size(), out);
    return 0;
  }
  const VcardImport result = ImportCards(text, !OptionValue(options, "--dry-run").empty());
  Report(result.changes, out, "");
  Report(result.problems, err, "dkvcard: ");
  if (result.skipped > 0) std::fprintf(err, "dkvcard: %d card(s) already in the phone book were skipped\n", result.skipped);
  return 0;
}

}  // namespace exchange
