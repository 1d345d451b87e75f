// What every companion program shares: its help page from HELP.DAT, its
// command line, and its refusal to run without a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "companions_fixture.h"

namespace {

using dktest::CompanionTest;

struct Program {
  const char* dosName;
  const char* tail;
  const char* linuxName;
  const char* shows;      // on its first screen
  const char* helpTitle;  // the first line of its help page
};
const Program kPrograms[] = {
    {"lists.exe", "TODO.LST", "lists", "[TO-DO LIST]", "TO-DO LIST (LISTS)"},
    {"ideabin.exe", "info.inf 4 ", "ideabin", "[IDEABIN]", "IDEABIN AND JOURNAL"},
    {"months.exe", "", "months", "[YEAR 1994]", "YEAR (MONTHS)"},
    {"chimer.exe", "", "chimer", "[ALARMS]", "ALARMS (CHIMER)"},
    {"utility.exe", "", "utility", "[UTILITIES]", "UTILITIES"},
    {"menu", "", "menu", "[MENU]", "MENU"},
};

std::string Output(const std::string& command, int& status) {
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buf[512];
  while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  status = p != nullptr ? pclose(p) : -1;
  return out;
}

class Companions : public CompanionTest {};

TEST_F(Companions, EachOpensOnItsScreenAndShowsItsHelpPage) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.dosName);
    plat::headless::Reset();
    Wait(p.shows);
    Type("h");
    Wait("PRESS ANY KEY TO CONTINUE.");
    Snap();
    Type(" ");
    Wait(p.shows);
    Esc();
    Run(p.dosName, p.tail);
    const Screen s = Shot(0);
    EXPECT_TRUE(s.Shows(p.helpTitle));
    EXPECT_EQ(s.AttrOf(p.helpTitle), 0x70);  // on the grey box
    EXPECT_EQ(s.AttrOf("ESC"), 0x74);        // the title bar's red ESC
    // The box of double lines, in code page 437 as the text screen keeps it.
    const int top = s.RowOf("\xC9\xCD\xCD");
    ASSERT_GE(top, 0);
    EXPECT_NE(s.Row(top).find("\xCD\xBB"), std::string::npos);
    EXPECT_EQ(s.Row(top + 1).find('\xBA'), s.Row(top).find('\xC9'));
  }
}

TEST_F(Companions, CommandLinesAndNoTerminal) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.linuxName);
    const std::string program = std::string(DK_BUILD_DIR) + "/" + p.linuxName;
    int status = 0;
    EXPECT_NE(Output(program + " --help", status).find("--data-dir"), std::string::npos);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(Output(program + " --version", status).find("1.6"), std::string::npos);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string said = Output(program + " </dev/null 2>&1", status);
    EXPECT_NE(said.find("needs a terminal"), std::string::npos) << said;
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

TEST_F(Companions, WithoutAGivenDayTodayIsTheHosts) {
  env.Set("DKWARD_DATE", std::nullopt);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string year = "[YEAR " + std::to_string(local.tm_year + 1900) + "]";
  Wait(year);
  Snap();
  Esc();
  Run("months.exe");
  EXPECT_TRUE(Shot(0).Shows(year));
}

}  // namespace
