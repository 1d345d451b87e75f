// The phone book's commands beyond the card editor: the list, Find with its
// match browse, Move, Delete and the print menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace phonebook {

// Every record index Find matched, in ascending order.
extern std::vector<std::uint32_t> matchList;

// Fills matchList with the records whose field under the bar starts with
// `text`, letters a-z taken as A-Z on both sides; empty text matches all.
void FindPhoneRecords(const std::string& text);
// The Find command: the prompt, the search and the browse of the matches.
void FindPhone();
// The Move command: copies the current card over the record number typed.
void MovePhoneRecord();
// The target of Move: a whole number after leading spaces, nothing after it;
// 0 for any other text.
std::int64_t MoveTarget(const std::string& text);
// The Delete command: empties the current card after a Y.
void DeletePhoneRecord();

// The paged list of all cards; Enter makes the card under the bar current.
void ShowPhoneList();

void PhonePrintMenu();
// The print texts of one card, each line ended by CR LF: the current record
// as Print current record lays it out, and as Print list does.
std::string CardText(bool listLayout);

}  // namespace phonebook
