// The phone book.
#pragma once

namespace phonebook {

void RunPhoneBook();

}  // namespace phonebook
