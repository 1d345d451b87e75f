// The installer's own screen pieces: its frame, its button and the panels.
#pragma once
#include <string_view>

namespace install {

// Palette entry 2 := colour 2, the black screen, the dotted background, the
// bottom bar with the banner and the top bar.
void DrawInstallerFrame();
// Drawn like the toolkit's button, but with all three outlines in colour 0
// and the caption all in colour 0.
void DrawInstallerButton(int x1, int y1, int x2, int y2, int face, std::string_view caption);
// The panel: its shadow, the box and its outline.
void DrawPanel();
// Clears the message area beside the drive field.
void ClearMessage();
// Shows a message in the area beside the drive field.
void ShowMessage(std::string_view text);

}  // namespace install
