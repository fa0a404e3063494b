// Window Info: lists the open windows in the text window that asked and puts
// source text that recreates the layout on the clipboard.
//
// Printing pumps messages, and any window may close meanwhile: everything is
// read into a snapshot first, and the listing goes into the asking window
// only, whichever window becomes current while it prints.
#include "boxes/boxes_win.h"

#include <new>

#include "boxes/layout_source.h"
#include "core/clipboard_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"

namespace {

// Texts are read as the box menus read them: at most 254 characters.
constexpr int SnapshotTextSize = 255;

// "The layout source list has been saved to the clipboard."
constexpr const wchar_t* SavedMessage =
    L"\u30AF\u30EA\u30C3\u30D7\u30DC\u30FC\u30C9\u306B\u30EC\u30A4\u30A2\u30A6\u30C8\u4F5C\u6210"
    L"\u30BD\u30FC\u30B9\u30EA\u30B9\u30C8\u3092\u4FDD\u5B58\u3057\u307E\u3057\u305F\uFF0E\n";

POINT TopLeft(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top};
}

void TakeSnapshot(LayoutSnapshot& s) {
  for (int i = 0; i < ImageSlotCount; ++i) {
    const ImageSlot& m = ImageSlots[i];
    if (!m.inUse || !m.window) continue;  // a windowless image has no place to list
    const POINT p = TopLeft(static_cast<HWND>(m.window));
    s.images.push_back({i, m.bits, m.screenFit, m.title ? m.title : "", static_cast<int>(p.x),
                        static_cast<int>(p.y), m.width, m.height, m.zoom});
  }
  for (int i = 0; i < TextSlotCount; ++i) {
    if (!IsTextWindow(i)) continue;
    const TextSlot& t = TextSlots[i];
    const POINT p = TopLeft(t.window);
    s.textWindows.push_back({i, static_cast<int>(p.x), static_cast<int>(p.y), t.width, t.height});
  }
  char text[SnapshotTextSize];
  if (InputBox.window) {
    LayoutInputBox& b = s.inputBox;
    const POINT p = TopLeft(InputBox.window);
    b = {true, static_cast<int>(p.x), static_cast<int>(p.y), InputBox.items, InputBox.ISIZE, InputBox.ESIZE, {}};
    for (int row = 0; row < InputBox.items; ++row) {
      GetInputLabelAnsi(row, text, SnapshotTextSize);
      b.titles.emplace_back(text);
    }
  }
  if (ButtonBox.window) {
    LayoutButtonBox& b = s.buttonBox;
    const POINT p = TopLeft(ButtonBox.window);
    RECT client{};
    GetClientRect(ButtonBox.window, &client);
    b = {true, static_cast<int>(p.x), static_cast<int>(p.y), ButtonBox.NX, ButtonBox.NY,
         static_cast<int>(client.right), static_cast<int>(client.bottom), {}};
    for (int i = 0; i < ButtonBox.NX * ButtonBox.NY; ++i) {
      GetButtonTextAnsi(i, text, SnapshotTextSize);
      b.texts.emplace_back(text);
    }
  }
  for (int byte = 0; byte < 256; ++byte) s.leadByte[byte] = IsDBCSLeadByte(static_cast<BYTE>(byte)) != 0;
}

// The snapshot and the generated texts: 0; 1 when memory ran out.
int BuildLayout(LayoutOutput& out) {
  try {
    LayoutSnapshot snapshot;
    TakeSnapshot(snapshot);
    return GenerateLayout(snapshot, out);
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

void PrintListing(int target, const std::vector<ListingPiece>& listing) {
  for (const ListingPiece& piece : listing) {
    const bool plain = piece.textColour == ListingWhite && piece.backColour == ListingBlack;
    if (!plain) PushColourIn(target, piece.textColour, piece.backColour);
    PrintInto(target, piece.text.c_str());
    if (!plain) PopColourIn(target);
  }
}

}  // namespace

void GenerateLayoutSource() {
  const int target = CurrentTextWindow;  // the window whose command started it
  LayoutOutput out;
  if (BuildLayout(out) != 0) {
    QOR_Pause("GlobalAlloc() failed. (ID_INFO)");
    return;
  }
  PushColourIn(target, ListingWhite, ListingBlack);
  PrintListing(target, out.listing);
  switch (PutClipboardText(out.source.data(), out.source.size())) {
    case ClipboardOk:
      PushColourIn(target, ListingYellow, ListingNavy);
      PrintWideInto(target, SavedMessage);
      PopColourIn(target);
      break;
    case ClipboardNoMemory: QOR_Pause("GlobalAlloc() failed. (ID_INFO)"); break;
    default: break;  // busy, or not taken: the clipboard keeps what it had, no message
  }
  PopColourIn(target);
}
