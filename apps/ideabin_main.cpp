// ideabin: the information base and the journal, on the terminal.
#include <cstdlib>

#include "companions/ideabin.h"
#include "companions/program.h"
#include "platform/host/datahome.h"
#include "platform/run/program_main.h"

namespace {

// The closing 2 matches the operands main reads, FILE and then KIND.
const plat::CmdUsage kUsage = {
    "ideabin",
    "[OPTION]... [FILE [KIND]]",
    "Keeps a card index of facts (KIND 4, the default; FILE INFO.inf) or a\n"
    "dated journal (KIND 1; the organizer names JOURNAL.inf) in the data\n"
    "directory: titles and texts, listed, searched, added, edited, deleted.",
    {plat::kDataDirOption, plat::kHomeOption},
    2,
};

// These two stand at file scope because the lambda given to RunOnTerminal captures nothing; main
// must set them before that call.
std::string fileName = "INFO.inf";
int kind = companions::kCardIndexKind;

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine& line) {
    if (!line.args.empty()) fileName = line.args[0];
    // KIND is found by position, so it can only follow a FILE: "JOURNAL.inf 1" gives kind 1, while
    // "JOURNAL.inf" alone leaves the card index kind.
    if (line.args.size() > 1) kind = std::atoi(line.args[1].c_str());
    return companions::RunOnTerminal("ideabin", [] { return companions::RunIdeabin(fileName, kind); });
  });
}
