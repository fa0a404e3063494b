// Image slots with their windows and DIB sections.
#include "core/foreground_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/snapping_win.h"
#include "core/text_encodings_win.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "core/scoped_win.h"
#include "core/window_classes_win.h"
#include "image/dib_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"

namespace {

// Makes, shows, resizes and destroys image windows whose pixels live in a DIB section selected
// into a memory DC. Creation has two stages: BuildSlot fills a record outside the table, with
// PartsUnderConstruction undoing a failed build, and InstallSlot then moves the finished record
// into ImageSlots. Destruction runs the other way, unbinding the slot before ReleaseParts frees
// its handles, and a resize builds the new image, destroys the old one and installs the new one in
// the same slot. QOR_UpdateImage copies the memory DC to the window, scaled to the client size
// that the zoom gave.
constexpr DWORD ImageStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

// The brush origin is set after the mode because GDI asks for this after switching to HALFTONE;
// otherwise brushes can be misaligned.
void SetDrawingDefaults(HDC dc, int mode) {
  SetStretchBltMode(dc, mode);
  SetBrushOrgEx(dc, 0, 0, nullptr);
}

// Copies at most capacity - 1 bytes of text, never ending inside a
// double-byte character.
void CopyAnsiShortened(const char* text, char* out, size_t capacity) {
  size_t n = 0;
  while (text[n]) {
    // A lead byte directly before the terminator counts as one byte, so the loop cannot step over
    // the end of the text. With capacity 4, two single bytes and then a double-byte character stop
    // at n = 2, because 2 + 2 exceeds 3. The capacity must be at least 1, or the subtraction
    // wraps.
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[n])) && text[n + 1] ? 2 : 1;
    if (n + step > capacity - 1) break;
    n += step;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
}

// Releases what a slot record holds, in reverse order of making it.
void ReleaseParts(ImageSlot& s) {
  // GDI does not delete a bitmap that is still selected into a DC, so the earlier bitmap goes back
  // in first.
  if (s.memoryDC && s.previousBitmap) SelectObject(static_cast<HDC>(s.memoryDC), s.previousBitmap);
  if (s.dib) DeleteObject(s.dib);
  if (s.memoryDC) DeleteDC(static_cast<HDC>(s.memoryDC));
  // The window must still exist when its DC is released, which is why DestroyWindow comes last.
  if (s.windowDC) ReleaseDC(static_cast<HWND>(s.window), static_cast<HDC>(s.windowDC));
  std::free(s.title);
  if (s.window) DestroyWindow(static_cast<HWND>(s.window));
  // Clearing the record keeps stale handles from being released a second time.
  s = ImageSlot{};
}

// A record that BuildSlot is filling: released, in reverse order, unless the
// build completes.
class PartsUnderConstruction {
 public:
  // Holds a reference, so the record must outlive this object.
  explicit PartsUnderConstruction(ImageSlot& s) : s_(s) {}
  ~PartsUnderConstruction() {
    if (!complete_) ReleaseParts(s_);
  }
  // A copy would carry its own complete_ flag and could release the parts of a record that the
  // original had already completed.
  PartsUnderConstruction(const PartsUnderConstruction&) = delete;
  PartsUnderConstruction& operator=(const PartsUnderConstruction&) = delete;
  void Complete() { complete_ = true; }

 private:
  ImageSlot& s_;
  bool complete_ = false;
};

// Makes a complete image (window, device contexts and zeroed DIB section)
// into `s` without touching the slot table, so that a failure, or a resize,
// leaves the table as it was. 0; 2 no zoom fits; 3 nothing could be made.
int BuildSlot(ImageSlot& s, void*& pixels, const char* title, int x, int y, int width, int height, int bits,
              int screenFit, int zoom) {
  // Cleared before the guard exists, so that an early return does not release leftovers from the
  // caller's record.
  s = ImageSlot{};
  PartsUnderConstruction building(s);
  FitResult fit;
  // The fit and the buffer size are checked before any window or memory is made, so these failures
  // have nothing to undo.
  if (FitZoom(width, height, zoom, GetFitLimits(screenFit), &fit) != 0) return 2;
  if (!QOR_ImageBufferFits(bits, width, height)) return 3;
  s.bits = bits;
  s.width = width;
  s.height = height;
  s.screenFit = screenFit;
  s.zoom = fit.zoom;
  s.clientWidth = fit.clientWidth;
  s.clientHeight = fit.clientHeight;

  // The rectangle grows outwards from the client area, so left and top turn negative and the size
  // has to be taken as a difference. With 8-pixel borders a client width of 300 becomes -8 to 308,
  // which is 316.
  RECT outer{0, 0, fit.clientWidth, fit.clientHeight};
  AdjustWindowRectEx(&outer, ImageStyle, FALSE, 0);
  if (!title) title = "";
  const size_t length = std::strlen(title);
  // The record owns this copy, and ReleaseParts frees it with std::free, so it must come from
  // malloc.
  s.title = static_cast<char*>(std::malloc(length + 1));
  if (!s.title) return 3;
  std::memcpy(s.title, title, length + 1);
  char caption[ImageTitleBufferSize];
  FormatImageTitle(s.zoom, s.title, caption, bits);
  wchar_t wideCaption[ImageTitleBufferSize];
  AnsiToWide(caption, wideCaption, ImageTitleBufferSize);

  const bool defaultPlace = x == -1 || y == -1;
  // Messages already arrive during this call, before any slot refers to the window;
  // ImageWindowProc then finds no slot and leaves the background.
  HWND window = CreateWindowExW(0, ImageWindowClass, wideCaption, ImageStyle, defaultPlace ? CW_USEDEFAULT : x,
                                defaultPlace ? CW_USEDEFAULT : y, outer.right - outer.left,
                                outer.bottom - outer.top, MainWindow, nullptr, AppInstance, nullptr);
  if (!window) return 3;
  // Stored at once, so that the guard destroys the window if a later step fails.
  s.window = window;
  if (defaultPlace && (x != -1 || y != -1)) {  // one coordinate given: keep the system's other one
    // For x = 40 and y = -1 the window first opens at the system's place and then moves to 40,
    // keeping the top it was given.
    RECT placed;
    GetWindowRect(window, &placed);
    SetWindowPos(window, nullptr, x != -1 ? x : placed.left, y != -1 ? y : placed.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  UpdateWindow(window);
  BringToFront(window);
  DragAcceptFiles(window, TRUE);

  HDC windowDC = GetDC(window);
  s.windowDC = windowDC;
  if (windowDC) SetDrawingDefaults(windowDC, COLORONCOLOR);
  if (!windowDC || !MakeSlotPixelStore(s, windowDC, bits, width, height, pixels)) return 3;
  // Must stay after the last step that can fail, since from here on the guard releases nothing.
  building.Complete();
  return 0;
}

// Puts a built record into the free slot and makes it the current image.
void InstallSlot(int slot, const ImageSlot& built, void* pixels) {
  // The handles and the title pass to the table with this copy, so the caller must not release
  // `built` afterwards. The slot must hold no image, because its old handles would be overwritten
  // unreleased.
  ImageSlots[slot] = built;
  ImageSlots[slot].inUse = 0;
  BindSlotPixels(slot, built.bits, built.width, built.height, pixels);
  RebuildEdgeList();
}


}  // namespace

bool MakeSlotPixelStore(ImageSlot& s, HDC compatible, int bits, int width, int height, void*& pixels) {
  HDC memoryDC = CreateCompatibleDC(compatible);
  if (!memoryDC) return false;
  SetDrawingDefaults(memoryDC, COLORONCOLOR);
  TopDownDibInfo info = DescribeTopDownDib(bits, width, height);
  HBITMAP dib = CreateTopDownDib(info, &pixels);
  if (!dib) {
    DeleteDC(memoryDC);
    return false;
  }
  // The record is written only once both parts exist, which keeps it untouched on failure. The
  // bitmap that SelectObject returns is kept for ReleaseParts to put back.
  s.memoryDC = memoryDC;
  s.dib = dib;
  s.previousBitmap = SelectObject(memoryDC, dib);
  std::memset(pixels, 0, static_cast<size_t>(QOR_ImageBufferBytes(bits, width, height)));
  return true;
}

// ---------------------------------------------------------------- hooks of the core

HWND UsedImageWindow(int slot) {
  if (slot < 0 || slot >= ImageSlotCount) return nullptr;
  return static_cast<HWND>(SharedWindows.image[slot].load(std::memory_order_acquire));
}

// ---------------------------------------------------------------- creation and destruction

FitLimits GetFitLimits(int mode) {
  const int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
  // The limits are least width, least height, greatest width and greatest height. On a 1920 by
  // 1080 screen, mode 0 allows 1 by 1 up to 3840 by 2160.
  if (mode == 0) return {1, 1, 2 * cxScreen, 2 * cyScreen};
  const int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  // The least height subtracts the horizontal frame width, as the least width does.
  return {GetSystemMetrics(SM_CXMIN) - 2 * frame, GetSystemMetrics(SM_CYMIN) - 2 * frame - caption, cxScreen,
          cyScreen - caption};
}

int CreateImageSlot(int slot, const char* title, int x, int y, int width, int height, int bits, int screenFit,
                    int zoom) {
  // The range test has to precede the first use of the index. Results are 4 for a bad slot number,
  // 1 for a slot in use, and 3 for an unsupported depth or a part that could not be made; 2 comes
  // from BuildSlot when no zoom fits.
  if (slot < 0 || slot >= ImageSlotCount) return 4;
  if (ImageSlots[slot].inUse) return 1;
  if (bits != 8 && bits != 32) return 3;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  ImageSlot built;
  void* pixels = nullptr;
  const int result = BuildSlot(built, pixels, title, x, y, width, height, bits, screenFit, zoom);
  if (result != 0) return result;
  InstallSlot(slot, built, pixels);
  return 0;
}

int QOR_CreateImage(int slot, const char* title, int x, int y, int width, int height, int zoom) {
  return CreateImageSlot(slot, title, x, y, width, height, 32, 1, zoom);
}
int QOR_CreateImage8(int slot, const char* title, int x, int y, int width, int height, int zoom) {
  return CreateImageSlot(slot, title, x, y, width, height, 8, 1, zoom);
}
// The FL forms pass fit mode 0, so the looser limits of GetFitLimits apply.
int QOR_CreateImageFL(int slot, const char* title, int x, int y, int width, int height, int zoom) {
  return CreateImageSlot(slot, title, x, y, width, height, 32, 0, zoom);
}
int QOR_CreateImage8FL(int slot, const char* title, int x, int y, int width, int height, int zoom) {
  return CreateImageSlot(slot, title, x, y, width, height, 8, 0, zoom);
}

int QOR_DestroyImage(int slot) {
  if (!IsImage(slot)) return 1;
  ImageSlot old = ImageSlots[slot];
  UnbindSlotPixels(slot);  // free first: the window's last messages find no image
  ReleaseParts(old);
  const ImageSlot freed{};
  // The handles were released through the copy, so the table's own values are stale and must be
  // cleared.
  ImageSlots[slot] = freed;
  return 0;
}

int QOR_ResizeImage(int slot, int width, int height) {
  if (!IsImage(slot)) return 1;
  // This refers into the table, which QOR_DestroyImage clears, so what the new image needs is read
  // out beforehand.
  const ImageSlot& old = ImageSlots[slot];
  char title[ImageTitleBufferSize];
  CopyAnsiShortened(old.title ? old.title : "", title, sizeof title);
  RECT place{-1, -1, -1, -1};
  GetWindowRect(static_cast<HWND>(old.window), &place);
  const int bits = old.bits, zoom = old.zoom;
  // New DCs start with COLORONCOLOR and a new DIB has its own colour table, so both settings are
  // saved here and put back after the install. The pixels are not carried over; the resized image
  // starts zeroed.
  const int mode = GetStretchBltMode(SlotWindowDC(slot));
  RGBQUAD colours[256] = {};
  if (bits == 8) GetDIBColorTable(SlotMemoryDC(slot), 0, 256, colours);
  if (width < 1) width = 1;
  if (height < 1) height = 1;

  // The new image is made in full before the old one goes, so a resize that
  // cannot succeed leaves the old image, its window and its pixels alone.
  ImageSlot built;
  void* pixels = nullptr;
  const int result = BuildSlot(built, pixels, title, place.left, place.top, width, height, bits, 1, zoom);
  if (result != 0) return result;
  // Frees the slot before InstallSlot overwrites its record.
  QOR_DestroyImage(slot);
  InstallSlot(slot, built, pixels);
  if (bits == 8) SetDIBColorTable(SlotMemoryDC(slot), 0, 256, colours);
  SetImageStretchMode(slot, mode);
  return 0;
}

// ---------------------------------------------------------------- display

int QOR_UpdateImage(int slot) {
  if (!IsImage(slot)) return 1;
  const ImageSlot& s = ImageSlots[slot];
  if (s.zoom == 100)
    BitBlt(SlotWindowDC(slot), 0, 0, s.width, s.height, SlotMemoryDC(slot), 0, 0, SRCCOPY);
  else
    StretchBlt(SlotWindowDC(slot), 0, 0, s.clientWidth, s.clientHeight, SlotMemoryDC(slot), 0, 0, s.width, s.height,
               SRCCOPY);
  return 0;
}

int SetImageZoom(int slot, int zoom) {
  if (!IsImage(slot)) return 1;
  ImageSlot& s = ImageSlots[slot];
  FitResult fit;
  if (FitZoom(s.width, s.height, zoom, GetFitLimits(s.screenFit), &fit) != 0) return 2;
  s.zoom = fit.zoom;
  RECT outer;
  GetWindowRect(SlotWindow(slot), &outer);
  // Adding the change in client size to the outer size avoids measuring the frame: outer 316 with
  // the client going from 300 to 600 gives 616. The old client size must therefore be read before
  // the lines below replace it.
  SetWindowPos(SlotWindow(slot), nullptr, 0, 0, outer.right - outer.left + fit.clientWidth - s.clientWidth,
               outer.bottom - outer.top + fit.clientHeight - s.clientHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
  s.clientWidth = fit.clientWidth;
  s.clientHeight = fit.clientHeight;
  InvalidateRect(SlotWindow(slot), nullptr, FALSE);
  RefreshImageTitle(slot);
  RebuildEdgeList();
  return 0;
}

int SetImageStretchMode(int slot, int mode) {
  if (!IsImage(slot)) return 1;
  // Any other mode leaves both DCs as they are, yet the window is still repainted and 0 returned.
  if (mode == HALFTONE || mode == COLORONCOLOR) {
    SetDrawingDefaults(SlotWindowDC(slot), mode);
    SetDrawingDefaults(SlotMemoryDC(slot), mode);
  }
  InvalidateRect(SlotWindow(slot), nullptr, FALSE);
  RefreshImageTitle(slot);
  return 0;
}

int GetImageStretchMode(int slot) { return IsImage(slot) ? GetStretchBltMode(SlotWindowDC(slot)) : 0; }

void FormatImageTitle(int zoom, const char* title, char* buffer, int bits) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, bits == 8 ? "(%d%%)[8bit]" : "(%d%%)", zoom);
  // Room for the title: the buffer less the suffix, a "*" and the terminator.
  const size_t room = ImageTitleBufferSize - std::strlen(suffix) - 1;
  // For "(100%)" room is 256 - 6 - 1 = 249, so at most 248 title bytes are copied. With the suffix
  // that makes 254, leaving one byte for the "*" and one for the terminator.
  CopyAnsiShortened(title ? title : "", buffer, room);
  std::strncat(buffer, suffix, ImageTitleBufferSize - 1 - std::strlen(buffer));
}

void RefreshImageTitle(int slot) {
  if (!IsImage(slot)) return;
  const ImageSlot& s = ImageSlots[slot];
  char caption[ImageTitleBufferSize];
  FormatImageTitle(s.zoom, s.title, caption, s.bits);
  // The "*" marks HALFTONE; SetImageStretchMode gives both DCs the same mode, so reading the
  // memory DC is enough.
  if (GetStretchBltMode(SlotMemoryDC(slot)) == HALFTONE)
    std::strncat(caption, "*", sizeof caption - 1 - std::strlen(caption));
  SetWindowTextAnsi(SlotWindow(slot), caption);
}

// ---------------------------------------------------------------- palette and lookup

int SetCurrentPalette(const uint32_t* colours, int count) {
  if (!IsImage(CurrentImage)) return 1;
  if (ImageSlots[CurrentImage].bits != 8) return 2;
  if (count > 256) count = 256;
  // A count of zero or less must not get here, as a negative one would become huge as UINT.
  // Entries from `count` upwards keep their colours.
  if (count > 0) SetDIBColorTable(SlotMemoryDC(CurrentImage), 0, static_cast<UINT>(count), reinterpret_cast<const RGBQUAD*>(colours));
  InvalidateRect(SlotWindow(CurrentImage), nullptr, FALSE);
  return 0;
}

int GetCurrentPalette(uint32_t* colours) {
  if (!IsImage(CurrentImage)) return 1;
  if (ImageSlots[CurrentImage].bits != 8) return 2;
  GetDIBColorTable(SlotMemoryDC(CurrentImage), 0, 256, reinterpret_cast<RGBQUAD*>(colours));
  return 0;
}

int FindImageByWindow(HWND window) {
  // Testing inUse keeps a freed slot from matching.
  for (int i = 0; i < ImageSlotCount; ++i)
    if (ImageSlots[i].inUse && ImageSlots[i].window == window) return i;
  return -1;
}

int SelectImageByWindow(HWND window) {
  const int slot = FindImageByWindow(window);
  if (slot >= 0) QOR_SelectImage(slot);
  return slot;
}

// ---------------------------------------------------------------- window position

int QOR_MoveImageWindow(int slot, int x, int y) {
  if (!IsImage(slot)) return 1;
  // The zero size is ignored because of SWP_NOSIZE. A real move sends WM_MOVE, whose handler
  // rebuilds the edge list.
  SetWindowPos(SlotWindow(slot), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

int QOR_GetImageClientPos(int slot, int* x, int* y) {
  POINT origin{0, 0};
  // The outputs are written only on success, and either pointer may be null.
  if (!IsImage(slot) || !ClientToScreen(SlotWindow(slot), &origin)) return 1;
  if (x) *x = origin.x;
  if (y) *y = origin.y;
  return 0;
}

int QOR_TakeImageKey(int slot) {
  if (!IsImage(slot)) return 0;
  // Reading also clears the key, so a press is delivered once; 0 means none is waiting. OnKeyDown
  // overwrites an untaken key, so the latest one wins.
  return std::exchange(ImageSlots[slot].pendingKey, 0);
}

int QOR_GetImageWindowPos(int slot, int* x, int* y) {
  RECT outer;
  // Gives the corner of the outer frame, unlike QOR_GetImageClientPos, which gives that of the
  // client area.
  if (!IsImage(slot) || !GetWindowRect(SlotWindow(slot), &outer)) return 1;
  if (x) *x = outer.left;
  if (y) *y = outer.top;
  return 0;
}
