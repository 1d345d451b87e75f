// Program execution with the DOS search rules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Searches for `name` the DOS way and runs it with `tail`. Returns 0 after
// the program has ended, 2 when it was not found (3 when the last directory
// searched does not exist), 8 when it could not be started for lack of
// memory, or another DOS error number.
std::uint16_t RunProgram(const std::string& name, const std::string& tail);
// The command interpreter with "/C line"; 98 when none can be named. The
// backup's "copy PATTERN X:\" lines are carried out here, without a shell.
std::uint16_t RunCommand(const std::string& line);
// The command interpreter, interactive.
std::uint16_t RunShell();

// The file RunProgram would start, or empty with `result` set; exposed so the
// search order can be checked without running anything.
std::string FindProgram(const std::string& name, std::uint16_t& result);

// The command interpreter: COMSPEC when set, else SHELL, else /bin/sh;
// empty when none can be named.
std::string CommandInterpreter();

// Where the messages of the copy commands that RunCommand carries out itself
// go, one line at a time without its line end: standard output unless set
// (the backup points it at the console text). Returns the one set before.
// The words of a command tail or command setting, split on spaces and tabs;
// runs of them give no empty words.
std::vector<std::string> SplitWords(const std::string& text);

// Programs that draw on their own terminal (the companion programs) run
// their children there too, never on a back end's text screen.
void UseInheritedTerminal();
// Set to 1 for a program started on the organizer's text screen.
constexpr const char* kOrganizerVariable = "DKWARD_ORGANIZER";

using CommandOutput = void (*)(const std::string& line);
CommandOutput SetCommandOutput(CommandOutput out);

}  // namespace plat
