/*
 * Leads the user through an installation: a welcome page, a form asking for drive, path and
 * consent, then the copying and a closing message. RunInstaller calls the steps in that order.
 * Answers arrive in the shared ui::lineText, which the next question overwrites, so each step
 * takes what it needs before another LineInput runs. The target directory opened by InstallFiles
 * stays held until the end, when the program either enters it or lets it go.
 */
#include "install/installer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "install/installfiles.h"
#include "install/installpath.h"
#include "install/installscreen.h"
#include "platform/core/exitcode.h"
#include "platform/core/input.h"
#include "platform/host/files.h"
#include "platform/host/installdir.h"
#include "platform/host/settings.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace install {

namespace {

void Say(int x, int y, const char* text) { ui::OutTextXY(x, y, text); }

void Welcome() {
  DrawInstallerFrame();
  DrawInstallerButton(140, 5, 490, 19, 7, "DESKWARD PLUS 1.6 INSTALLATION PROGRAM");
  DrawPanel();
  ui::SetColor(0);
  Say(100, 80, "       DESKWARD PLUS 1.6 INSTALLATION PROGRAM");
  Say(60, 120, "1. You can install Deskward on your Hard Drive. Select your");
  Say(60, 130, "   Hard Drive by typing C or D depending on which drive you want");
  Say(60, 140, "   to install Deskward on.");
  Say(60, 160, "2. You can then select your path or use the default by pressing");
  Say(60, 170, "   Enter.");
  Say(60, 190, "3. You must then type Y to install or N to abort installation.");
  Say(60, 230, "              BE SURE TO READ THE README.DOC FILE.");
  Say(60, 270, "                    PRESS ANY KEY TO CONTINUE");
  ui::WaitKey();
}

// Draws the whole box first, so a shorter path leaves no tail of a longer one behind.
void DrawPathField(const std::string& text) {
  DrawInstallerButton(340, 115, 570, 130, 7, "                  ");
  ui::SetColor(0);
  ui::OutTextXY(344, 120, text);
}

void Form() {
  DrawPanel();
  DrawInstallerButton(60, 75, 580, 175, 8, " ");
  DrawInstallerButton(60, 190, 580, 290, 7, " ");
  DrawInstallerButton(80, 85, 330, 100, 7, "INSTALL ON DRIVE        [CD] ?");
  DrawInstallerButton(80, 115, 330, 130, 7, "INSTALL PATH       [DEFAULT] ");
  DrawInstallerButton(80, 145, 330, 160, 7, "CONTINUE               [Y/N] ?");
  ui::SetColor(0);
  ui::Rectangle(40, 55, 600, 310);
  DrawInstallerButton(340, 85, 363, 100, 7, "  ");
  DrawPathField("C:\\DKWARD");
  DrawInstallerButton(340, 145, 363, 160, 7, "  ");
}

// The window was closed: Esc comes again and again, which these two
// questions never take, so the program ends without installing.
void EndWhenClosed() {
  if (plat::QuitRequested()) plat::Exit(0);
}

char AskDrive() {
  for (;;) {
    ui::LineInput(43, 90, 2, "");
    EndWhenClosed();
    const std::string& a = ui::lineText;
    if (a == "c" || a == "C" || a == "d" || a == "D") {
      // Clearing bit 0x20 makes the letter upper case: 'c' is 0x63 and becomes 0x43, 'C'.
      // DriveReady counts from 0 = A, so C is 2 and D is 3.
      const char letter = static_cast<char>(a[0] & ~0x20);
      if (plat::DriveReady(letter - 'A')) break;
      ShowMessage(std::string("DRIVE ") + letter + " NOT READY !");  // asked again
      continue;
    }
    ShowMessage("MUST BE C OR D !!!");
  }
  ClearMessage();
  return ui::lineText[0] == 'c' || ui::lineText[0] == 'C' ? 'C' : 'D';
}

// The path of the chosen drive, asked again while it is not one the
// installer may write to.
InstallPath AskPath(char drive, std::string& targetText) {
  const std::string fallback = std::string(1, drive) + ":\\DKWARD";
  // The chosen drive only shapes the default text. A path typed without a letter is taken on the
  // current drive, and a typed letter may name yet another one, so readiness is tested again on
  // the parsed drive.
  const int current = plat::CurrentDrive();
  InstallPath path;
  for (;;) {
    DrawPathField(fallback);
    ui::LineInput(43, 120, 28, fallback);
    EndWhenClosed();
    if (!ParseInstallPath(ui::lineText, current, plat::CurrentDirBelow(current), path)) {
      ShowMessage("INVALID PATH !!!");
      continue;
    }
    if (plat::DriveReady(path.drive)) break;
    ShowMessage(std::string("DRIVE ") + static_cast<char>('A' + path.drive) + " NOT READY !");
  }
  ClearMessage();
  // For the screen only, and taken now because the Y/N question overwrites lineText. C:\DKWARD
  // becomes C:\DKWARD\, to which each file name is appended.
  targetText = ui::lineText + "\\";
  return path;
}

void Result(bool installed) {
  DrawInstallerButton(60, 190, 580, 290, 7, " ");
  if (installed) {
    ui::SetColor(4);
    Say(70, 200, "   THIS COMPLETES THE INSTALLATION OF DESKWARD PLUS 1.6");
    ui::SetColor(0);
    Say(70, 230, "           PRESS ANY KEY TO LEAVE INSTALL PROGRAM");
    ui::SetColor(1);
    Say(70, 260, "          Then type: DKWARD.EXE to run Deskward");
  } else {
    // Reached after a refusal and also when the target directory could not be opened.
    ui::SetColor(0);
    Say(70, 230, "                    INSTALLATION ABORTED");
    Say(70, 250, "                  PRESS ANY KEY TO CONTINUE");
  }
}

// A word for the shell, in single quotes unless it needs none.
std::string ShellWord(const std::string& text) {
  // An empty text must be quoted, or the word would vanish from the command.
  bool plain = !text.empty();
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("/._-+,=@%").find(c) == std::string_view::npos)
      plain = false;
  if (plain) return text;
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and opens
  // it again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// "cd DIR && ./DKWARD.EXE", the home directory written as ~.
std::string StartCommand(const std::string& dir) {
  std::string where = ShellWord(dir);
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') {
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    // The ~ stays outside the quotes, since the shell does not expand a quoted one. With
    // HOME=/home/u, /home/u/my dir gives ~/'my dir', while /home/u2 keeps its full path because
    // the prefix must end at a slash.
    if (dir == h) where = "~";
    else if (dir.size() > h.size() && dir.compare(0, h.size(), h) == 0 && dir[h.size()] == '/')
      where = "~/" + ShellWord(dir.substr(h.size() + 1));
  }
  return "cd " + where + " && ./DKWARD.EXE";
}

}  // namespace

int RunInstaller() {
  ui::InitGraphics();
  // The entry fields are black on light grey whatever DKWARD.cfg says.
  state::Settings.panelText = 0;
  state::Settings.panelFill = 7;
  const int drive = plat::CurrentDrive();
  if (drive != 0 && drive != 1) {
    ui::SetColor(7);
    Say(40, 150, "  THIS PROGRAM DESIGNED TO INSTALL DESKWARD PLUS FROM A FLOPPY");
    ui::WaitKey();
    ui::CloseGraphics();
    return 0;
  }
  Welcome();
  Form();
  std::string targetText;
  const InstallPath path = AskPath(AskDrive(), targetText);
  // Only a lone y or Y installs; any other answer, an empty one included, aborts.
  ui::LineInput(43, 150, 2, "");
  bool installed = false;
  if (ui::lineText == "y" || ui::lineText == "Y") installed = InstallFiles(path, targetText);
  Result(installed);
  ui::WaitKey();
  // Must come before the command is printed: entering makes the target the current directory,
  // which is what CurrentDirectory then reports.
  if (installed)
    EnterInstalledDir();
  else
    ForgetInstalledDir();
  ui::CloseGraphics();
  // The installer cannot change the directory of the shell that started it:
  // the terminal gets the whole command that starts the installed copy.
  if (installed) std::printf("To run Deskward: %s\n", StartCommand(plat::CurrentDirectory()).c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace install
