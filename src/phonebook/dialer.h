// The modem dialer: the card's phone number dialled as a voice call.
#pragma once
#include <string>

namespace phonebook {

// The number a phone field dials: the field up to its first character that is
// not a dialling character (0-9 * # , W P T - ( ) . in either case), so a
// space ends it and no modem command can ride along.
std::string DialNumber(const std::string& field);

// Dials the phone field of the record buffer (field 4 for business cards,
// field 2 for personal ones) and shows the dialling box until an event.
void DialPhoneRecord();

}  // namespace phonebook
