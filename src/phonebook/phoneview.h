// The phone-book screen, the record form, the status line and the card editor.
#pragma once

namespace phonebook {

// The form row under the field selection bar, 1-9.
extern int fieldRow;
// On while Find steps through its matches: showing a record leaves the
// status line alone.
extern bool browseMode;

void DrawPhoneScreen();
void DrawPhoneForm();
// Reads the current record and draws it; nothing when the read fails.
void ShowPhoneRecord();
void DrawFieldBar();
// Refreshes the record count and draws "RECORD n ... TOTAL RECORDS m".
void DrawPhoneStatus();

void UpdatePhoneRecord();
void AddPhoneRecord();
// The first record whose fields 1 and 2 are both empty becomes current.
bool FindFreePhoneSlot();

}  // namespace phonebook
