// The modem dialer: the card's phone number dialled as a voice call.
#pragma once
#include <string>

namespace phonebook {

// The number a phone field dials: its dialling characters (0-9 * # + , and
// W P T in either case) and formatting characters (( ) - . /) with the
// spaces left out, up to the first other character, so no modem command or
// control character can ride along; empty when that holds no digit, * or #.
std::string DialNumber(const std::string& field);

// Dials the phone field of the record buffer (field 4 for business cards,
// field 2 for personal ones) and shows the dialling box, with the number
// dialled, until an event; with nothing to dial the box says so and the
// port is left alone.
void DialPhoneRecord();

}  // namespace phonebook
