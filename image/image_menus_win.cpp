// The image window's two popup menus.
#include "image/image_window_win.h"

#include "core/commands.h"
#include "core/menus_win.h"
#include "image/slot_table.h"

namespace {

// Assembles the two popup menus of an image window afresh at each call, so that the check mark on
// a zoom and the choice of information entries follow the slot's state at that moment. The top
// levels are written out entry by entry with explicit positions, while the submenus come from
// constant tables that MenuOf turns into menus. The finished handle goes back to the caller, here
// OpenPopup, which hands it to ShowPopupMenuAtCursor.
struct Item {
  int id;  // 0 for a separator
  const char* text;
};

// N is deduced from the table, so a row can be added without a count to maintain. A row's index is
// its menu position, separators included: in `process` the first separator takes position 1 and
// "R. Rotate" position 2.
template <size_t N>
HMENU MenuOf(const Item (&items)[N]) {
  HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < N; ++i) {
    const int position = static_cast<int>(i);
    // The id alone decides, so a separator's null text is not read, and a command numbered 0 could
    // not be shown.
    if (items[i].id) AddMenuItem(menu, position, 0, items[i].id, items[i].text);
    else AddMenuSeparator(menu, position);
  }
  return menu;
}

int CheckedWhen(bool on) { return on ? MFS_CHECKED : 0; }

}  // namespace

HMENU BuildImageMenu(int slot) {
  // A slot without an image gives 0, which matches none of the three fixed zooms; an image at 150
  // likewise leaves them unmarked.
  const int zoom = IsImage(slot) ? ImageSlots[slot].zoom : 0;
  HMENU menu = CreatePopupMenu();
  // Positions are counted by hand and separators use one too, so an entry inserted in the middle
  // means renumbering those below it.
  AddMenuItem(menu, 0, 0, CommandCut, "Cut\tCtrl+X");
  AddMenuItem(menu, 1, 0, CommandCopy, "Copy\tCtrl+C");
  // The key and the entry send different commands: OnControlKey posts CommandPasteTopLeft for
  // Ctrl+V.
  AddMenuItem(menu, 2, 0, CommandPastePlaced, "Paste\tCtrl+V");
  AddMenuSeparator(menu, 3);
  AddMenuItem(menu, 4, 0, CommandLoadImage, "&Load image file");
  AddMenuItem(menu, 5, 0, CommandSaveImageAs, "&Save as");
  AddMenuSeparator(menu, 6);
  AddMenuItem(menu, 7, CheckedWhen(zoom == 50), CommandZoom50, "Zoom: 50%");
  AddMenuItem(menu, 8, CheckedWhen(zoom == 100), CommandZoom100, "Zoom:100%\tCtrl+0");
  AddMenuItem(menu, 9, CheckedWhen(zoom == 200), CommandZoom200, "Zoom:200%");
  AddMenuItem(menu, 10, 0, CommandZoomDialogue, "&Zoom...");
  AddMenuSeparator(menu, 11);
  AddMenuItem(menu, 12, 0, CommandResizeDialogue, "&Resize...");
  AddMenuItem(menu, 13, 0, CommandDestroyImage, "&Destroy\tCtrl+Q");
  return menu;
}

HMENU BuildToolsMenu(int slot) {
  static constexpr Item process[] = {
      {CommandInvert, "Invert"},          {0, nullptr},
      {CommandRotateRight, "R. Rotate"},  {CommandRotateLeft, "L. Rotate"},
      {0, nullptr},                       {CommandFlipHorizontal, "Horz. Flip"},
      {CommandFlipVertical, "Vert. Flip"}, {0, nullptr},
      {CommandSize50, "Size 50.0%"},      {CommandSize70, "Size 70.7%"},
      {CommandSize141, "Size 141.4%"},    {CommandSize200, "Size 200.0%"},
  };
  static constexpr Item information32[] = {
      {CommandInfoPixel, "Pixel"},         {CommandInfoLineRgb, "Line(RGB)"},
      {CommandInfoLineHsv, "Line(HSV)"},   {CommandInfoLineYCrCb, "Line(YCrCb)"},
      {CommandInfoLineCrCb, "Line(CrCb)"}, {0, nullptr},
      {CommandInfoAreaCrCb, "Area(CrCb)"},
  };
  static constexpr Item information8[] = {{CommandInfoPixel, "Pixel"}, {CommandInfoLineLumi, "Line(Lumi)"}};
  static constexpr Item patterns[] = {
      {CommandPatternRgb, "RGB"}, {CommandPatternHsv, "HSV"}, {CommandPatternYCrCb, "YCrCb"},
      {CommandPatternYuv, "Yuv"}, {CommandPatternYiq, "YIQ"}, {CommandPatternGrey, "Grey"},
  };
  static constexpr Item colour[] = {{CommandColourChange, "Change"}, {CommandColourPick, "Pick"}};
  static constexpr Item line[] = {
      {CommandLineNormal, "Normal"}, {CommandLineHorizontal, "Horz."}, {CommandLineVertical, "Vert."}};
  static constexpr Item box[] = {{CommandBoxNormal, "Normal"}, {CommandBoxFill, "Fill"}, {CommandBoxFillXor, "Fill XOR"}};
  static constexpr Item circle[] = {
      {CommandCircleNormal, "Normal"}, {CommandCircleFill, "Fill"}, {CommandCircleFillXor, "Fill XOR"}};
  static constexpr Item trueType[] = {{CommandTrueTypeDraw, "Draw"}, {CommandFontChange, "Font Change"}};

  // IsImage comes first, so a free slot gets the 32-bit list.
  const bool eightBit = IsImage(slot) && ImageSlots[slot].bits == 8;
  HMENU menu = CreatePopupMenu();
  // AddSubmenu takes the position last, whereas AddMenuItem takes it second.
  AddSubmenu(menu, MenuOf(process), 0, "Process...");
  AddMenuSeparator(menu, 1);
  // The conditional builds just the menu it attaches, so no unused handle is left over.
  AddSubmenu(menu, eightBit ? MenuOf(information8) : MenuOf(information32), 2, "Information...");
  AddMenuSeparator(menu, 3);
  AddSubmenu(menu, MenuOf(patterns), 4, "Test Pattern...");
  AddMenuSeparator(menu, 5);
  AddMenuItem(menu, 6, 0, CommandClipping, "Clipping\tCtrl+R");
  AddMenuSeparator(menu, 7);
  AddSubmenu(menu, MenuOf(colour), 8, "Color...");
  AddSubmenu(menu, MenuOf(line), 9, "Draw Line...");
  AddSubmenu(menu, MenuOf(box), 10, "Draw Box...");
  AddSubmenu(menu, MenuOf(circle), 11, "Draw Circle...");
  AddSubmenu(menu, MenuOf(trueType), 12, "TrueType...");
  AddMenuItem(menu, 13, 0, CommandDrawText, "Draw Text");
  AddMenuItem(menu, 14, 0, CommandPaint, "Paint");
  return menu;
}
