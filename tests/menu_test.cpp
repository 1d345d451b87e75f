// The package menu on the organizer's text screen: a program started from
// it runs on the same screen and gives the menu back; the organizer's entry
// ends the menu.
#include <gtest/gtest.h>

#include <string>

#include "companions_fixture.h"

namespace {

using dktest::CompanionTest;

class Menu : public CompanionTest {};

TEST_F(Menu, AProgramRunsFromItAndTheOrganizersEntryEndsIt) {
  Wait("LETTER OR ENTER");
  Snap();
  Type("y");
  Wait("[YEAR 1994]");
  Snap();
  Esc();
  Wait("LETTER OR ENTER");
  Scan(72);  // Up: round to the organizer's entry
  Type("\r");
  Run("menu");
  const Screen menu = Shot(0);
  EXPECT_TRUE(menu.Shows("[MENU]"));
  EXPECT_EQ(menu.AttrOf(" T  TO-DO LIST"), 0x70);  // the bar on the first entry
  EXPECT_TRUE(menu.Shows("O  ORGANIZER        BACK TO DESKWARD PLUS"));
  EXPECT_TRUE(Shot(1).Shows("[YEAR 1994]"));
}

}  // namespace
