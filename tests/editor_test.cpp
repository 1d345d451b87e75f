// The note editor: key scripts against the body cells they leave, the cursor
// they end on and what the area shows.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"
#include "notes/editor.h"
#include "platform/headless/headless.h"
#include "records/noterec.h"
#include "state/settings.h"
#include "ui/draw.h"

namespace {

using notes::noteRecord;

// Measured in character cells. A line holds width - 1 cells, and the rows run from top to top +
// height inclusive, so height 17 gives 18 lines.
struct Geometry {
  int left, top, width, height;
};
constexpr Geometry kNotes{8, 6, 55, 17};     // lines of 54, rows 6-23
constexpr Geometry kCalendar{9, 9, 50, 15};  // lines of 49, rows 9-24

// Text cells count from 1 and body[0] stays 0, so lines of 54 start at cells 1, 55, 109 and so on.
// No end mark is written and nothing checks the length, so cell + text.size() must stay within the
// body.
void Put(int cell, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) noteRecord.body[cell + i] = static_cast<std::uint8_t>(text[i]);
}
// Takes a count instead of stopping at a 0, because a cell nobody wrote holds 0 while one the
// editor blanked holds a space, and the cases tell the two apart.
std::string Cells(int first, int count) {
  return std::string(reinterpret_cast<const char*>(&noteRecord.body[first]), count);
}
// n letters, none of them blank.
std::string Letters(int n, int seed = 0) {
  // Steps of 7 pass through all 26 letters before repeating, so neighbours differ and a shifted
  // cell shows. For one seed a shorter run is the start of a longer one, which is why
  // Letters(54).substr(52) can name the last two cells of a line. Seed 3 starts D, K, R where seed
  // 0 starts A, H, O, so two full lines can be told apart.
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('A' + (i * 7 + seed) % 26));
  return s;
}
std::string Spaces(int n) { return std::string(n, ' '); }
std::string Zeros(int n) { return std::string(n, '\0'); }
void Repeat(int n, const std::function<void()>& f) {
  for (int i = 0; i < n; ++i) f();
}
// These are functions so that the colours are read from the settings when a check runs, not while
// the static objects are being built.
std::uint8_t Text() { return state::Settings.panelText; }
std::uint8_t Fill() { return state::Settings.panelFill; }
// A character glyph shows in the cell at screen column x, row y.
bool GlyphAt(int x, int y) { return dktest::AnyPixel(9 * x, 12 * y, 9 * x + 7, 12 * y + 7, Text()); }

// The functions run in the order setup, script, expect. The script merely queues keys, because the
// editor has not started when it is called; their effect is seen in expect, after Esc has ended
// the editor.
struct EditCase {
  const char* name;
  Geometry g;
  std::function<void()> setup;   // body before the call
  std::function<void()> script;  // keys; the run appends Esc
  int y, col;                    // cursor at the end: screen row, column in the line
  std::function<void()> expect;
};

// The list is built on the first call, so it is ready whichever static initialiser asks for it.
// Building it just stores the lambdas; the shared noteRecord and the key queue stay untouched
// until a test runs them.
const std::vector<EditCase>& Cases() {
  static const std::vector<EditCase> cases = {
      {"FiveLetters", kNotes, [] {}, [] { dktest::Type("hello"); }, 6, 6,
       [] {
         EXPECT_EQ(Cells(1, 6), std::string("hello") + '\0');
         EXPECT_EQ(Cells(55, 54), Zeros(54));
         EXPECT_TRUE(GlyphAt(8, 6));   // h at column 1
         EXPECT_TRUE(GlyphAt(12, 6));  // o at column 5
         EXPECT_FALSE(GlyphAt(13, 6));
       }},
      {"SentenceWrapsLastWord", kNotes, [] { ui::FillBox(0, 0, 639, 349, 0, Fill(), 1); },
       [] {
         // Ten times five characters fill columns 1-50 and "long" takes 51-54, so the "w" finds
         // the line full and the begun word has to move down with it.
         for (int i = 0; i < 10; ++i) dktest::Type("abcd ");
         dktest::Type("longword12");
       },
       7, 11,
       [] {
         std::string first;
         for (int i = 0; i < 10; ++i) first += "abcd ";
         // The four cells "long" left are blanked with spaces, not put back to 0.
         EXPECT_EQ(Cells(1, 54), first + Spaces(4));
         EXPECT_EQ(Cells(55, 54), std::string("longword12") + '\0' + Spaces(43));
         EXPECT_EQ(Cells(109, 54), Zeros(54));
         EXPECT_TRUE(GlyphAt(8, 7));
         EXPECT_FALSE(GlyphAt(8 + 50, 6));  // "long" left the first line
         // No trace of the cursor mark is left where the typing crossed the line end.
         EXPECT_EQ(dktest::Pixel(9 * (8 + 53) + 9, 6 * 12 + 8), Fill());
       }},
      {"LongWordDoesNotWrap", kNotes, [] {}, [] { dktest::Type(Letters(60)); }, 7, 7,
       [] {
         // With no space in the line there is no word start to break at, so 54 letters stay and
         // the other 6 go on below, leaving the cursor in column 7.
         EXPECT_EQ(Cells(1, 54), Letters(54));
         EXPECT_EQ(Cells(55, 54), Letters(60).substr(54) + '\0' + Spaces(47));
       }},
      {"WrapCarriesOverflowAfterDisplacedChar", kNotes,
       [] {
         std::string line;
         for (int i = 0; i < 10; ++i) line += "abcd ";
         Put(1, line + "wxyz");
       },
       [] {
         dktest::Type("Q");  // pushes z
         // Ext queues an extended key by its scan code: 72 Up, 75 Left, 77 Right, 80 Down, 82
         // Insert, 83 Delete. The cursor stands in column 2 after the Q, so 52 steps reach column
         // 54 and the last one does nothing.
         Repeat(53, [] { dktest::Ext(77); });
         dktest::Type("!");
       },
       7, 4,
       [] {
         std::string line = "Q";
         for (int i = 0; i < 10; ++i) line += "abcd ";
         // The "!" lands on the y in column 54. The word before it, "wx", moves down, then come
         // "!", the displaced y and the z that was already waiting, so the order of reading is
         // kept.
         EXPECT_EQ(Cells(1, 54), line + Spaces(3));
         EXPECT_EQ(Cells(55, 54), "wx!yz" + Spaces(49));
       }},
      {"InsertOverflowComesBackOnBackspace", kNotes, [] { Put(1, Letters(54)); },
       [] {
         // The x pushes the last letter off the line, where it waits outside the body; Backspace
         // closes the gap and must bring it back into column 54. Cell 55 stays 0 because nothing
         // was placed below.
         dktest::Type("x");
         dktest::Key(8);
       },
       6, 1, [] { EXPECT_EQ(Cells(1, 55), Letters(54) + '\0'); }},
      {"InsertOverflowComesBackOnDelete", kNotes, [] { Put(1, Letters(54)); },
       [] {
         // Left puts the cursor back on the x, so Delete has to refill the line end just as
         // Backspace does.
         dktest::Type("x");
         dktest::Ext(75);
         dktest::Ext(83);
       },
       6, 1, [] { EXPECT_EQ(Cells(1, 54), Letters(54)); }},
      {"DownPlacesTheOverflowOnANewLineBelow", kNotes,
       [] {
         Put(1, Letters(54));
         Put(55, "next");
       },
       [] {
         // Leaving the line places the waiting letter in the body. Up then returns to column 2,
         // and Backspace removes the x but has nothing left to pull in, so the line ends in a
         // space.
         dktest::Type("x");
         dktest::Ext(80);
         dktest::Ext(72);
         dktest::Key(8);
       },
       6, 1,
       [] {
         EXPECT_EQ(Cells(1, 54), Letters(54).substr(0, 53) + " ");
         EXPECT_EQ(Cells(55, 54), Letters(54).substr(53) + Spaces(53));
         EXPECT_EQ(Cells(109, 5), std::string("next") + '\0');
         EXPECT_TRUE(GlyphAt(8, 7));
       }},
      {"EscPlacesTheOverflowInReadingOrder", kNotes, [] { Put(1, Letters(54)); },
       [] { dktest::Type("xy"); }, 6, 3,
       [] {
         // The x pushes out letter 54 and the y letter 53. The later one has to go in front of the
         // earlier one, or the new line would read backwards.
         EXPECT_EQ(Cells(1, 54), "xy" + Letters(52));
         EXPECT_EQ(Cells(55, 54), Letters(54).substr(52) + Spaces(52));
       }},
      {"SplitCarriesMoreThanALineOnAsManyLines", kNotes, [] { Put(1, Letters(54)); },
       [] {
         // Left after each t holds the cursor in column 1, so the line ends up as 54 t's with 60
         // characters waiting: 6 t's and the 54 letters.
         Repeat(60, [] {
           dktest::Type("t");
           dktest::Ext(75);
         });
         dktest::Key(13);
       },
       7, 1,
       [] {
         // Enter in column 1 carries 54 + 60 = 114 characters down, which need three lines: 54, 54
         // and 6.
         EXPECT_EQ(Cells(1, 54), Spaces(54));
         EXPECT_EQ(Cells(55, 54), std::string(54, 't'));
         EXPECT_EQ(Cells(109, 54), std::string(6, 't') + Letters(48));
         EXPECT_EQ(Cells(163, 54), Letters(54).substr(48) + Spaces(48));
       }},
      {"WrapWithoutASpaceKeepsTheOverflow", kNotes, [] { Put(1, Letters(54)); },
       [] {
         dktest::Type("x");  // pushes the last letter
         Repeat(52, [] { dktest::Ext(77); });
         dktest::Type("!");
       },
       7, 1,
       [] {
         // The "!" in column 54 displaces letter 53, and letter 54 is already waiting. No space
         // allows a word wrap, so both go to the next line in that order.
         EXPECT_EQ(Cells(1, 54), "x" + Letters(52) + "!");
         EXPECT_EQ(Cells(55, 54), Letters(54).substr(52) + Spaces(52));
       }},
      {"OverflowHolds254", kNotes, [] { Put(1, Letters(54)); },
       [] {
         // 254 of the 300 t's are accepted, each pushing one character out, and the remaining 46
         // are refused with a tone.
         Repeat(300, [] {
           dktest::Type("t");
           dktest::Ext(75);
         });
         Repeat(300, [] { dktest::Ext(83); });
       },
       6, 1,
       [] {
         // The line and its overflow hold 254 t's and 54 letters, 308 in all. The 300 deletes take
         // the t's and 46 letters, which leaves the last 8 letters.
         EXPECT_EQ(Cells(1, 54), Letters(54).substr(46) + Spaces(46));
         EXPECT_EQ(plat::headless::Tones().size(), 46u);  // the typing the full overflow refused
       }},
      {"EnterSplitsWithFallenOffChars", kNotes, [] { Put(1, Letters(54)); },
       [] {
         dktest::Type("xy");
         dktest::Key(13);
       },
       7, 1,
       [] {
         // The split takes the 52 letters right of the cursor and the 2 waiting ones, exactly one
         // line, so the third line stays empty.
         EXPECT_EQ(Cells(1, 54), "xy" + Spaces(52));
         EXPECT_EQ(Cells(55, 54), Letters(54));
         EXPECT_EQ(Cells(109, 54), Zeros(54));
       }},
      {"EnterOverwriteOnlyMoves", kNotes, [] { Put(1, "abc"); },
       [] {
         // Insert switches to overwriting. X then replaces the a, and Enter goes to the next line
         // without splitting this one, so "bc" stays where it was.
         dktest::Ext(82);
         dktest::Type("X");
         dktest::Key(13);
         dktest::Type("Y");
       },
       7, 2,
       [] {
         EXPECT_EQ(Cells(1, 4), std::string("Xbc") + '\0');
         EXPECT_EQ(Cells(55, 2), std::string("Y") + '\0');
       }},
      {"InsertTogglesBackOn", kNotes, [] { Put(1, "abc"); },
       [] {
         dktest::Ext(82);
         dktest::Ext(82);
         dktest::Type("X");
       },
       6, 2, [] { EXPECT_EQ(Cells(1, 5), std::string("Xabc") + '\0'); }},
      {"EnterAfterJoinCarriesTheWholeLowerLine", kNotes,
       [] {
         Put(1, "abc");
         Put(55, Letters(54, 3));
       },
       [] {
         // Backspace in column 1 joins the line to the one above: 3 + 54 characters, of which 54
         // fit and 3 wait. X makes it 4, so Enter after the X finds 50 in the line and 4 waiting,
         // the whole lower line again.
         dktest::Ext(80);
         dktest::Key(8);
         dktest::Type("X");  // pushes the line's last character
         dktest::Key(13);
       },
       7, 1,
       [] {
         EXPECT_EQ(Cells(1, 54), "abcX" + Spaces(50));
         EXPECT_EQ(Cells(55, 54), Letters(54, 3));
         EXPECT_EQ(Cells(109, 54), Zeros(54));
       }},
      {"JoinUnderEmptyLine", kNotes,
       [] {
         Put(55, "hello world");
         Put(109, "third");
       },
       [] {
         dktest::Ext(80);
         dktest::Key(8);
       },
       6, 1,
       [] {
         // The join closes up the lines below by one, so "third" moves from cell 109 to 55 and the
         // last 54 cells of the body are blanked with spaces.
         EXPECT_EQ(Cells(1, 12), std::string("hello world") + '\0');
         EXPECT_EQ(Cells(55, 6), std::string("third") + '\0');
         EXPECT_EQ(Cells(1447, 54), Spaces(54));
       }},
      {"JoinUnderThreeLetters", kNotes,
       [] {
         Put(1, "abc");
         Put(55, Letters(54, 3));
         Put(109, "third");
       },
       [] {
         dktest::Ext(80);
         dktest::Key(8);
       },
       6, 4,
       [] {
         EXPECT_EQ(Cells(1, 54), "abc" + Letters(51, 3));
         // The three letters that did not fit went onto a line of their own
         // when the editor ended, above "third".
         EXPECT_EQ(Cells(55, 54), Letters(54, 3).substr(51) + Spaces(51));
         EXPECT_EQ(Cells(109, 5), "third");
         // Column 4 of the first row shows the joined text, the second row shows three letters and
         // no fourth, and the fifth letter of "third" is on the row below: the screen agrees with
         // the body after Esc.
         EXPECT_TRUE(GlyphAt(8 + 3, 6));
         EXPECT_TRUE(GlyphAt(8 + 2, 7));
         EXPECT_FALSE(GlyphAt(8 + 3, 7));
         EXPECT_TRUE(GlyphAt(8 + 4, 8));
       }},
      {"RightThenDeleteAfterAJoin", kNotes,
       [] {
         Put(1, "abc");
         Put(55, Letters(54, 3));
       },
       [] {
         // The join leaves the cursor in column 4 on the first joined letter, and Right moves it
         // to the second. Deleting that one leaves 56 characters, 54 in the line and 2 for a line
         // below.
         dktest::Ext(80);
         dktest::Key(8);
         dktest::Ext(77);
         dktest::Ext(83);
       },
       6, 5,
       [] {
         const std::string lower = Letters(54, 3);
         EXPECT_EQ(Cells(1, 54), "abc" + lower.substr(0, 1) + lower.substr(2, 50));
         EXPECT_EQ(Cells(55, 54), lower.substr(52) + Spaces(52));
       }},
      {"OverwriteThenDeleteAfterAJoin", kNotes,
       [] {
         Put(1, "abc");
         Put(55, Letters(54, 3));
       },
       [] {
         dktest::Ext(80);
         dktest::Key(8);
         // The X replaces the first joined letter instead of pushing anything, so the overflow
         // stays at three until Delete pulls one of them in.
         dktest::Ext(82);
         dktest::Type("X");
         dktest::Ext(83);
       },
       6, 5,
       [] {
         const std::string lower = Letters(54, 3);
         EXPECT_EQ(Cells(1, 54), "abcX" + lower.substr(2, 50));
         EXPECT_EQ(Cells(55, 54), lower.substr(52) + Spaces(52));
       }},
      {"BackspaceUnderALineEndingInItsOnlyCharacter", kNotes,
       [] {
         // A character in column 54 means the line has no room after its text, even though the 53
         // cells before it are empty. Backspace from below must then leave both lines and the
         // cursor alone.
         Put(54, "Q");
         Put(55, "lower");
       },
       [] {
         dktest::Ext(80);
         dktest::Key(8);
       },
       7, 1,
       [] {
         EXPECT_EQ(Cells(1, 54), Zeros(53) + "Q");
         EXPECT_EQ(Cells(55, 6), std::string("lower") + '\0');
         EXPECT_TRUE(GlyphAt(8 + 53, 6));
       }},
      {"JoinKeepsTheLastCharacterOfAFullLineAbove", kNotes,
       [] {
         Put(1, Letters(54));
         Put(55, "lower");
       },
       [] {
         dktest::Ext(80);
         dktest::Key(8);
       },
       7, 1,
       [] {
         // Joining here would have to overwrite or drop the last letter, so the key changes
         // nothing.
         EXPECT_EQ(Cells(1, 54), Letters(54));
         EXPECT_EQ(Cells(55, 5), "lower");
       }},
      {"DeleteAfterJoinPullsShadowIntoView", kNotes,
       [] {
         Put(1, "abc");
         Put(55, Letters(54, 3));
       },
       [] {
         dktest::Ext(80);
         dktest::Key(8);
         // The join leaves 57 characters, 3 more than fit. Each Delete takes one joined letter and
         // pulls one waiting letter in, so after three the line is exactly full and nothing is
         // left to place below.
         Repeat(3, [] { dktest::Ext(83); });
       },
       6, 4, [] { EXPECT_EQ(Cells(1, 54), "abc" + Letters(54, 3).substr(3)); }},
      {"LeftAfterJoinKeepsShadowInStep", kNotes,
       [] {
         Put(1, "abc");
         Put(55, Letters(54, 3));
       },
       [] {
         dktest::Ext(80);
         dktest::Key(8);
         // Left moves onto the c, and Delete must still pull in the next waiting letter although
         // the cursor has left the place of the join.
         dktest::Ext(75);
         dktest::Ext(83);
       },
       6, 3, [] { EXPECT_EQ(Cells(1, 54), "ab" + Letters(52, 3)); }},
      {"TabMovesTheLinesDown", kNotes, [] { Put(1, Letters(1446)); }, [] { dktest::Key(9); }, 6, 1,
       [] {
         // Tab opens a blank line at the cursor. 1446 letters leave 54 cells of the 1500 free,
         // just enough to move all the text down.
         EXPECT_EQ(Cells(1, 54), Spaces(54));
         EXPECT_EQ(Cells(55, 1446), Letters(1446));
       }},
      // Opening a line on a full body would push the last 54 cells out.
      {"KeysThatWouldPushTextOutAreRefused", kNotes, [] { Put(1, Letters(1500)); },
       [] {
         // Tab and Enter each need a new line, and a letter typed in column 54 has to go on below.
         // None has room, so each sounds one tone, three in all, and the body stays as it was.
         dktest::Key(9);
         dktest::Key(13);
         Repeat(53, [] { dktest::Ext(77); });
         dktest::Type("z");
       },
       6, 54,
       [] {
         EXPECT_EQ(Cells(1, 1500), Letters(1500));
         EXPECT_EQ(plat::headless::Tones().size(), 3u);
       }},
      {"TabKeepsTheRoomThatWaitingTextNeeds", kNotes, [] { Put(1, Letters(1446)); },
       [] {
         dktest::Type("x");  // the last line is blank: the pushed letter may wait
         dktest::Key(9);     // refused: a new line would take that room
       },
       6, 2,
       [] {
         // 1446 letters and the x fit, and Esc needs the last 54 free cells for the line that
         // takes the waiting letter. Had Tab used them, that letter would have no place.
         EXPECT_EQ(Cells(1, 54), "x" + Letters(53));
         // Esc places the waiting letter on a line of its own below.
         EXPECT_EQ(Cells(55, 54), Letters(1446).substr(53, 1) + Spaces(53));
         EXPECT_EQ(Cells(109, 1392), Letters(1446).substr(54));
         EXPECT_EQ(plat::headless::Tones().size(), 1u);
       }},
      {"TypingIntoAFullBodyIsRefusedAndEscEnds", kNotes, [] { Put(1, Letters(1500)); },
       [] {
         dktest::Type("x");  // refused: the pushed letter would have nowhere to go
       },
       6, 1,
       [] {
         EXPECT_EQ(Cells(1, 1500), Letters(1500));
         EXPECT_EQ(plat::headless::Tones().size(), 1u);
       }},
      {"CtrlDOnFullBody", kNotes, [] { Put(1, Letters(1500)); }, [] { dktest::Key(4); }, 6, 1,
       [] {
         // Ctrl+D removes the cursor's line: all the rest moves up 54 cells and the last 54 are
         // blanked.
         EXPECT_EQ(Cells(1, 1446), Letters(1500).substr(54));
         EXPECT_EQ(Cells(1447, 54), Spaces(54));
       }},
      {"CtrlYBlanksLine", kNotes,
       [] {
         Put(1, Letters(54));
         Put(55, "next");
       },
       [] {
         // The cursor is in column 6 when Ctrl+Y comes and must end in column 1. The line below
         // stays in place, unlike after Ctrl+D.
         Repeat(5, [] { dktest::Ext(77); });
         dktest::Key(25);
       },
       6, 1,
       [] {
         EXPECT_EQ(Cells(1, 54), Spaces(54));
         EXPECT_EQ(Cells(55, 4), "next");
         EXPECT_FALSE(GlyphAt(8, 6));
       }},
      {"DeleteAtLastColumnBlanksCell", kNotes, [] { Put(1, Letters(54)); },
       [] {
         // Nothing waits to be pulled into column 54, so Delete writes a space there; the 0 in
         // cell 55 shows the next line is not drawn on.
         Repeat(53, [] { dktest::Ext(77); });
         dktest::Ext(83);
       },
       6, 54, [] { EXPECT_EQ(Cells(1, 55), Letters(53) + " " + '\0'); }},
      {"CursorStopsAtLineEnds", kNotes, [] { Put(1, "abc"); },
       [] {
         dktest::Ext(75);
         dktest::Key(8);  // nothing before cell 1
         Repeat(60, [] { dktest::Ext(77); });
       },
       6, 54, [] { EXPECT_EQ(Cells(1, 4), std::string("abc") + '\0'); }},
      {"ClickIsIgnored", kNotes, [] {},
       [] {
         // The click neither ends the editor nor moves the cursor, so the a still goes into column
         // 1.
         dktest::Click(100, 100);
         dktest::Type("a");
       },
       6, 2, [] { EXPECT_EQ(Cells(1, 3), std::string("a") + '\0' + '\0'); }},
      {"UnlistedExtendedKeyTypesZero", kNotes, [] { Put(1, "abc"); }, [] { dktest::Ext(71); }, 6, 2,
       [] { EXPECT_EQ(Cells(1, 5), std::string("\0abc\0", 5)); }},
      {"CalendarCursorStopsAtRow23", kCalendar, [] {}, [] { Repeat(20, [] { dktest::Ext(80); }); }, 23, 1,
       [] { EXPECT_EQ(Cells(1, 1500), Zeros(1500)); }},
      {"Row23EnterOpensLineWithoutRedraw", kCalendar, [] { Put(736, "Q"); },
       [] {
         // Fourteen steps from row 9 reach row 23, the lowest the cursor goes, though the area
         // shows row 24 too. Cell 736 is row 24, column 1: 15 * 49 + 1.
         Repeat(14, [] { dktest::Ext(80); });
         dktest::Key(13);
       },
       23, 1,
       [] {
         EXPECT_EQ(Cells(687, 49), Zeros(49));
         EXPECT_EQ(Cells(736, 50), Spaces(49) + "Q");
         EXPECT_TRUE(GlyphAt(9, 24));  // row 24 still shows the old text
       }},
      {"Row23TypingAtLastColumnIsRefused", kCalendar, [] { Put(736, "Q"); },
       [] {
         // In column 49 of row 23 a typed letter would take the cursor to row 24, which it cannot
         // enter, so the key is refused with one tone and nothing is written.
         Repeat(14, [] { dktest::Ext(80); });
         Repeat(48, [] { dktest::Ext(77); });
         dktest::Type("z");
       },
       23, 49,
       [] {
         EXPECT_EQ(Cells(687, 50), Zeros(49) + "Q");
         EXPECT_FALSE(GlyphAt(9 + 48, 23));
         EXPECT_TRUE(GlyphAt(9, 24));
         EXPECT_EQ(plat::headless::Tones().size(), 1u);
       }},
      {"Row23OverwriteEnterDoesNothing", kCalendar, [] { Put(736, "Q"); },
       [] {
         dktest::Ext(82);
         Repeat(14, [] { dktest::Ext(80); });
         dktest::Key(13);
       },
       23, 1, [] { EXPECT_EQ(Cells(736, 2), std::string("Q") + '\0'); }},
      {"NotesRow23OpensLineBelowArea", kNotes, [] { Put(973, "below"); },
       [] {
         // Row 23 is the last of the Notes area and cell 973, 18 * 54 + 1, lies just below it.
         // Enter still opens a line there, moving unseen text to 1027.
         Repeat(17, [] { dktest::Ext(80); });
         dktest::Key(13);
       },
       23, 1,
       [] {
         EXPECT_EQ(Cells(973, 54), Spaces(54));
         EXPECT_EQ(Cells(1027, 5), "below");
       }},
  };
  return cases;
}

// GoogleTest finds this by its name and prints the case name in messages; without it a parameter
// would appear as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditorScript : public dktest::AppTest, public ::testing::WithParamInterface<EditCase> {};

// Sets up the body, draws what a caller would have on screen, queues the keys and runs the editor
// once. The screen must be drawn first, because the checks after Esc compare it with the colours
// laid down here.
TEST_P(EditorScript, BodyAndCursor) {
  const EditCase& c = GetParam();
  noteRecord = {};
  c.setup();
  // The caller's button bar and the body as the caller draws it.
  ui::FillBox(0, 14, 639, 35, 0, state::Settings.barColour, 1);
  notes::DrawNoteBody(c.g.left, c.g.top, c.g.width, c.g.height);
  c.script();
  // Without this final Esc the editor would still be waiting when the queue ran dry. The check for
  // nothing pending shows it did not stop before its script was used up.
  dktest::Key(27);
  EXPECT_EQ(dktest::ExitCodeOf([&] { notes::NoteEditor(c.g.left, c.g.top, c.g.width, c.g.height, 0); }),
            -1);
  EXPECT_EQ(plat::headless::Pending(), 0u);
  const int n = c.g.width - 1;
  const notes::EditorCursor cur = notes::LastEditorCursor();
  EXPECT_EQ(cur.y, c.y);
  EXPECT_EQ(cur.col, c.col);
  EXPECT_EQ(cur.x, c.g.left + c.col - 1);
  // The position is the body cell under the cursor: row 23, column 1 of the calendar area gives
  // (23 - 9) * 49 + 1 = 687.
  EXPECT_EQ(cur.pos, (c.y - c.g.top) * n + c.col);
  EXPECT_EQ(noteRecord.body[0], 0);
  c.expect();
  // Esc took the indicators and the cursor mark away.
  EXPECT_EQ(dktest::CountPixels(498, 15, 545, 34, state::Settings.barColour), 48 * 20);
  EXPECT_EQ(dktest::CountPixels(558, 15, 605, 34, state::Settings.barColour), 48 * 20);
  EXPECT_EQ(dktest::CountPixels(9 * cur.x, 12 * cur.y + 8, 9 * cur.x + 8, 12 * cur.y + 8, Fill()), 9);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorScript, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

using EditorDraw = dktest::AppTest;

// The first drawing of a body erases the cell of a code 6 without showing a glyph, and ends with
// row 24. Colour 5 is laid down first so that untouched pixels can be told from erased ones.
TEST_F(EditorDraw, BodyViewSkipsCode6AndStopsAfterArea) {
  noteRecord = {};
  noteRecord.body[1] = 6;
  noteRecord.body[2] = 'A';
  noteRecord.body[736] = 'B';  // row 24, column 1
  noteRecord.body[785] = 'C';  // first cell after the area
  ui::FillBox(0, 0, 639, 349, 0, 5, 1);
  notes::DrawNoteBody(9, 9, 50, 15);
  EXPECT_EQ(dktest::CountPixels(81, 108, 89, 117, Fill()), 90);  // code 6: erased, not drawn
  EXPECT_TRUE(GlyphAt(10, 9));
  EXPECT_TRUE(GlyphAt(9, 24));
  EXPECT_EQ(dktest::CountPixels(81, 300, 89, 309, 5), 90);  // row 25 untouched
  EXPECT_EQ(dktest::CountPixels(9 * 58, 108, 9 * 58 + 8, 117, 5), 90);  // column 50 untouched
}

TEST_F(EditorDraw, LineRedrawShowsCode6) {
  noteRecord = {};
  noteRecord.body[1] = 6;
  notes::DrawNoteBody(8, 6, 55, 17);
  EXPECT_FALSE(GlyphAt(8, 6));
  // Typing redraws the line, and that path draws code 6 where the first drawing left it out.
  dktest::Type("x");
  dktest::Key(27);
  notes::NoteEditor(8, 6, 55, 17, 0);
  EXPECT_TRUE(GlyphAt(8, 6));
  EXPECT_TRUE(GlyphAt(9, 6));  // the 6 moved right and was drawn
  EXPECT_EQ(noteRecord.body[2], 6);
}

}  // namespace
