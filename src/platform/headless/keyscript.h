// Scripted runs of the real program: a file of keys, clicks and times that
// the headless back end plays in place of a window.
#pragma once
#include <string>

namespace plat {

// The variable that names a key script. Tests of whole runs set it: the
// program then opens no window, reads its input from the script, and ends
// as a closed window would once the script is used up.
constexpr const char* kKeyScriptVariable = "DKWARD_KEY_SCRIPT";

// Queues the items of a key script on the headless back end, one per line:
//   text CHARACTERS    each character as typed (the rest of the line)
//   key CH SCAN        one key by its character and scan code (decimal)
//   click X Y [BUTTONS]
//   time H M S HS      the time of day from the moment a wait reaches it
//   date Y M D         the host's date
// Blank lines and lines starting with # are passed over. False (with the
// items before it queued) at a line that is not understood or when the file
// cannot be read.
bool LoadKeyScript(const std::string& path);
// The same for the text of a script.
bool QueueKeyScript(const std::string& text);

// When kKeyScriptVariable is set: a fresh headless back end, made the active
// one, with that script queued, and true. False when it is not set.
bool UseKeyScriptIfNamed();

}  // namespace plat
