// menu: the package menu (Menu in the phone book and on the second bar).
#pragma once

namespace companions {

// The menu until Esc or the organizer's entry; the exit code.
int RunMenu();

}  // namespace companions
