// The phone book comes with its own issue; until then it returns at once.
#include "phonebook/phonebook.h"

#include "ui/event.h"

namespace phonebook {
void RunPhoneBook() { ui::EventState.key = 0; ui::EventState.mouseButtons = 0; }
}  // namespace phonebook
