// The day's summary: what the start-up alerts would show on a day, as text.
#pragma once
#include <string>
#include <vector>

namespace exchange {

struct DaySummary {
  // Titled sections in the order of the alerts; an empty one is left out.
  struct Section {
    std::string title;
    std::vector<std::string> lines;  // UTF-8
  };
  std::vector<Section> sections;
  std::vector<std::string> problems;  // one line per file that could not be read
};

// Reads the data files of the current directory (never writing them) for the
// day year-month-day; firstHour comes from DKWARD.cfg.
DaySummary SummariseDay(int year, int month, int day);

// The summary as printed: each section's title, its lines indented by two
// spaces, and an empty line between sections.
std::string FormatSummary(const DaySummary& summary);

// The rows of a note body as a view of `width` columns and `rows` rows shows
// them, trailing blanks cut and blank rows at the start and end left out.
std::vector<std::string> BodyLines(const unsigned char* body, int width, int rows);

}  // namespace exchange
