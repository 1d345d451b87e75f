// What every fuzz target runs in: the headless back end, a scratch data
// directory with the files the data-file creator makes, an environment in
// which no outside program can be found or started, and key scripts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace dkfuzz {

// Prepares the world once per process, then gives every run a fresh start:
// the back end reset, graphics on, the default settings, today 1994-03-09.
void FreshRun();

// Replaces the data file `name` of the scratch directory.
void PutFile(const std::string& name, const std::uint8_t* data, std::size_t size);
// Puts back the data file `name` as the data-file creator made it.
void RestoreFile(const std::string& name);

// Queues a script: 0 then a byte is an extended key with that scan code,
// 0xFE then two bytes a left click (x and y scaled to the screen), any other
// byte a key with that character code. After the script the back end reads
// Esc, and ends the run after a while, so no script can hang.
void PushScript(const std::uint8_t* data, std::size_t size);

// Runs `body`; a program end (a run-time error, the end of the script) is an
// ordinary outcome.
void Guarded(const std::function<void()>& body);

// Splits an input into a script and the rest: the first byte gives the
// script's length (at most `most`).
struct Split {
  const std::uint8_t* script;
  std::size_t scriptSize;
  const std::uint8_t* rest;
  std::size_t restSize;
};
Split SplitInput(const std::uint8_t* data, std::size_t size, std::size_t most);

}  // namespace dkfuzz
