// qorlib.h - the public interface of the QORLIB imaging framework.
//
// A user program is two functions without arguments: UserSetup runs once on
// the framework's worker thread when the program starts, UserMain runs on the
// same thread every time Start is chosen. Everything else is plain calls:
//
//     void UserMain() {
//         QOR_CreateImage(0, "pic", -1, -1, 320, 240, 100);
//         for (int y = 0; y < 240; ++y)
//             for (int x = 0; x < 320; ++x) QOR_SetPixel(x, y, x << 16 | y);
//         QOR_UpdateImage(0);
//         QOR_Printf("done\n");
//     }
//
// Texts. A `const char*` text is ANSI, in the system code page (double-byte
// characters included), unless its call says otherwise: titles, labels,
// QOR_Printf and QOR_Input, and the paths of QOR_LoadImage and QOR_SaveImage.
// The calls ending in W take UTF-16 (`wchar_t`), as do UserCommandLine's
// arguments: they reach every file name, whatever the code page. The console
// lines (QOR_PrintConsoleLine, QOR_PrintConsoleText) take UTF-8, and
// QOR_Utf8FromWide / QOR_WideFromUtf8 convert between UTF-8 and UTF-16.
//
// Colours are 0x00RRGGBB.
//
// Results. A call that returns `int` returns 0 when it did what it says and,
// when it can fail, a small positive code that its comment names ("0; 1 not
// open"). The numbers are each call's own: 1 means one thing to
// QOR_CreateImage and another to QOR_LoadImage, and they never change.
// Getters and questions say what they give instead (a size, a press count,
// 1 for yes), and so do the calls that give 1 for Stop (the waits and
// QOR_TakeMessages).
//
// Exceptions. Errors are results, never exceptions. A few calls hand back
// memory of a size the input decides, in a std::string, std::wstring or
// std::vector: QOR_ReadMultiPictureIndex, QOR_Utf8FromWide, QOR_WideFromUtf8,
// and the console lines, which copy their text. These, and any call when the
// process has run out of memory altogether, may throw std::bad_alloc. A large
// buffer that cannot be had (an image's pixels, a file's bytes, a PNG) is a
// result instead: 3 for the creations, 2 for QOR_EncodePng, 1 for a load or
// a save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- version
// The framework's version; the build reads it from these lines (the .exe's
// resources and manifest, the release archive), so the text and the numbers
// must agree.
constexpr int QOR_VersionMajor = 1, QOR_VersionMinor = 0, QOR_VersionPatch = 0;
constexpr char QOR_VersionText[] = "1.0.0";

// ---------------------------------------------------------------- user program
void UserSetup();  // the program's: runs once, on the worker thread, as the program starts
void UserMain();   // the program's: runs on the worker thread at every Start
// Called on the main thread before the framework starts, with the arguments
// after the program name. Returns -1 to start the framework, which opens the
// first *pictures arguments as if dropped on the main window (the function
// may reorder the array); any other value ends the process at once with that
// exit code, before any window opens.
int UserCommandLine(int count, wchar_t** arguments, int* pictures);
// Called from UserCommandLine: the pictures it leaves open become one
// picture, side by side in their order, each top-left in a cell of the
// largest size (the views of a scene in separate files).
void QOR_JoinStartupPictures();

// ---------------------------------------------------------------- runtime
void QOR_Pause(const char* text);  // modal "Pause" box
void QOR_PauseW(const wchar_t* text);  // the same for a UTF-16 text, whatever the code page
int QOR_Wait();                     // 1000 ms of pumping messages: 0; 1 when Stop came first
// QOR_Wait for up to ms, ended by a button press, a field edit, or a move of or a letter key in an
// image window (since the last call): 0 time up, 1 Stop, 2 input.
int QOR_WaitForInput(int ms);
// Lets the framework's windows take every message waiting for them (button
// presses, field edits, repaints, what the main window sends), without
// waiting: 1 when Stop or Exit was chosen during the run, else 0.
int QOR_TakeMessages();
int QOR_StopRequested();            // 1 once Stop or Exit was chosen during a run
int QOR_ExitRequested();            // 1 once Exit was chosen: the run should return soon
// A long computation that calls no pumping function (QOR_Printf, QOR_Wait, QOR_TakeMessages...) should call one of
// QOR_StopRequested, QOR_ExitRequested or QOR_GetButton now and then: besides answering, they let
// the framework's windows answer the main window (which otherwise hangs while it is minimized,
// restored or dragged).
// Brings a framework window to the foreground (the layout source of Window
// Info ends with it): 0; 1 for any other value or while the window is gone.
constexpr int QORMAINWINDOW = -1;  // the main window
int QOR_SetForeground(int window);

// ---------------------------------------------------------------- text windows
// Up to 256 console-like windows; output goes to the selected one.
// Opens window `index` (0..255) with its outer top-left corner at (x, y) and
// that client size, and selects it: 0; 1 already open (it is selected all the
// same); 2 index outside 0..255; 3 the window could not be made.
int QOR_OpenTextWindow(int index, int x, int y, int width, int height);
// printf into the selected window (at most 4095 bytes a call); lets the
// windows take their messages.
void QOR_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void QOR_ClearTextWindow();                // empties the selected window
int QOR_SelectTextWindow(int index);       // 0; 1 not open
int QOR_CloseTextWindow(int index);        // 0; 1 not open
void QOR_PushColor(int textColour, int backColour);  // the colours of what follows
void QOR_PopColor();                                 // back to the colours before the last push
// Reads one typed line (Enter ends it) into buffer, echoing it in the
// selected window; buffer holds at least 256 bytes.
void QOR_Input(char* buffer);

// ---------------------------------------------------------------- input box
// One box of labelled fields. A field's text reaches the program when the
// user leaves the field or presses Enter; the getters read 0 while closed.
// Rows are 0..items - 1, top to bottom; a row outside reads 0 and takes nothing.
void QOR_OpenInputBox(int x, int y, int items);  // at (x, y); items clamped to 1..30
void QOR_CloseInputBox();
int QOR_GetInputBoxInt(int index);       // the row's text as a whole number
double QOR_GetInputBoxReal(int index);   // the row's text as a number
void QOR_SetInputBoxInt(int index, int value);
void QOR_SetInputBoxReal(int index, double value);  // 10 significant digits
void QOR_SetInputBoxTitle(int index, const char* label);  // the row's label
void QOR_ResizeInputBox(int isize, int esize);  // label and field widths

// ---------------------------------------------------------------- button box
// One grid of push buttons. A click counts a press; QOR_GetButton returns the
// presses since the last call and clears them.
// Buttons are numbered row by row from 0.
void QOR_OpenButtonBox(int x, int y, int nx, int ny);  // nx by ny buttons at (x, y); at most 256
void QOR_CloseButtonBox();
int QOR_GetButton(int index);  // presses since the last call; 0 outside the box
void QOR_SetButtonBoxTitle(int index, const char* label);  // "\n" breaks the line
void QOR_ResizeButtonBox(int width, int height);          // client size

// ---------------------------------------------------------------- image slots
// 256 slots, each an image of zeroed pixels shown in a window of its own.
// Creation makes the image in a free slot (0..255) and selects it. Its
// window's outer top-left corner goes to (x, y), or where Windows puts new
// windows when either is -1. `zoom` is the display scale in percent: it is
// lowered until the window fits the screen, and raised when the window would
// be smaller than the least a window may be. The FL forms ("free limits")
// allow any client area from 1 pixel to twice the screen instead. Sizes below 1
// become 1. Results: 0 made; 1 the slot is in use; 2 no zoom fits; 3 it
// cannot be made (too large, or out of memory); 4 slot outside 0..255.
int QOR_CreateImage(int slot, const char* title, int x, int y, int width, int height, int zoom);    // 32-bit, 0x00RRGGBB
int QOR_CreateImage8(int slot, const char* title, int x, int y, int width, int height, int zoom);   // 8-bit, grey palette
int QOR_CreateImageFL(int slot, const char* title, int x, int y, int width, int height, int zoom);
int QOR_CreateImage8FL(int slot, const char* title, int x, int y, int width, int height, int zoom);
int QOR_DestroyImage(int slot);  // closes the window and frees the slot: 0; 1 a free slot
int QOR_UpdateImage(int slot);   // shows the pixels as they are now: 0; 1 a free slot
// A new size, keeping the window's place, zoom, title and palette; the pixels
// start zeroed. 0; 1 a free slot; 2 and 3 as for creation (the old image stays).
int QOR_ResizeImage(int slot, int width, int height);
int QOR_GetImageWidth(int slot);   // pixels; 0 for a free slot
int QOR_GetImageHeight(int slot);  // pixels; 0 for a free slot
// The image window's outer top-left corner on the screen. Moving keeps the
// window's size and its place in the z-order. 0; 1 for a free slot.
int QOR_MoveImageWindow(int slot, int x, int y);
int QOR_GetImageWindowPos(int slot, int* x, int* y);
// Where the image window's client area (the image at 100 %) begins on the
// screen. 0; 1 for a free slot.
int QOR_GetImageClientPos(int slot, int* x, int* y);
// The last letter or digit key ('A'..'Z', '0'..'9') pressed in the image
// window that no shortcut took, once; 0 when none came since the last call.
int QOR_TakeImageKey(int slot);

// ---------------------------------------------------------------- image files
// Draws a picture file (BMP, JPEG, GIF, PNG, TIFF, WMF, EMF, ICO) into the
// current image with its top-left corner at (x, y), clipped: 0; 1 not a
// picture that can be read; 2 no current image.
int QOR_LoadImage(const char* path, int x, int y);
// Writes the top-left width x height of the current image to a file, adding
// the format's extension when the name lacks it; an existing file is replaced
// only by a complete one. 0; 1 not written; 2 a size below 1; 3 no current image.
int QOR_SaveImage(int format, const char* path, int width, int height);  // format: QOR_ImageFormat
enum QOR_ImageFormat : int { QOR_FormatBmp = 0, QOR_FormatJpeg = 1, QOR_FormatGif = 2, QOR_FormatPng = 3, QOR_FormatTiff = 4 };
constexpr int QOR_ImageFormatCount = 5;
// The extension a format's files end in (".bmp", ".jpg", ".gif", ".png", ".tif"); null outside 0..4.
const wchar_t* QOR_ImageFormatExtension(int format);
// QOR_LoadImage and QOR_SaveImage for the real (UTF-16) name of a file, whatever the code page.
int QOR_LoadImageW(const wchar_t* path, int x, int y);
int QOR_SaveImageW(int format, const wchar_t* path, int width, int height);
// QOR_SaveImageW with a resolution in dots per inch (a print dialogue sizes
// the picture by it), where dpi is above 0; formats without one ignore it.
int QOR_SaveImageAtW(int format, const wchar_t* path, int width, int height, double dpi);
// The width and height of a picture file; 0, or 1 when it is not a picture GDI+ reads. Any thread.
int QOR_ReadPictureSizeW(const wchar_t* path, int* width, int* height);
// A JPEG file whose multi-picture index (.mpo, as 3D cameras write them)
// names several images loads as them side by side, in index order; a broken
// index loads as the plain JPEG. Several files load as one picture the same
// way: side by side in their order, each top-left in a cell of the largest
// width and height among them, the rest of a cell black.
int QOR_LoadImagesW(const wchar_t* const* paths, int count, int x, int y);
int QOR_ReadPicturesSizeW(const wchar_t* const* paths, int count, int* width, int* height);

// ---------------------------------------------------------------- multi-picture files and joined pictures
// Platform-free: they only read bytes and sizes, and work without Windows too.
// The multi-picture index of a JPEG file (.mpo): an APP2 "MPF" segment in the
// first JPEG that lists the file's images by offset and size, the offsets
// counted from the index's own TIFF header, in either byte order.
constexpr int QOR_MaxMultiPictureImages = 64;  // more is taken as a broken index
struct QOR_ByteRange {
  size_t offset = 0;
  size_t size = 0;
};
struct QOR_MultiPictureIndex {
  // Whether the index was read: then `images` holds at least two byte
  // ranges (large thumbnails, which are previews, left out), in index order,
  // each inside the file, none overlapping another, each beginning as a JPEG.
  bool multiPicture = false;
  std::vector<QOR_ByteRange> images;
  // Why a JPEG with an index is taken as its first image only; "" when the
  // index was read or when there is none (a plain JPEG).
  std::string problem;
};
// A file that is no JPEG, a JPEG without an index or with one naming a single
// image, and a JPEG whose index is broken all come back with multiPicture
// false: the file opens as the plain JPEG it also is. Never reads past `size`.
QOR_MultiPictureIndex QOR_ReadMultiPictureIndex(const uint8_t* data, size_t size);
// Whether the bytes begin as a JPEG does (FF D8 FF).
bool QOR_StartsAsJpeg(const uint8_t* data, size_t size);

// Pictures side by side, left to right, each top-left in a cell of the
// largest width and the largest height among them.
struct QOR_PictureSize {
  int width = 0;
  int height = 0;
};
struct QOR_SideBySide {
  int cellWidth = 0;
  int cellHeight = 0;
  int width = 0;  // cellWidth x the number of pictures
  int height = 0;
};
// 0 laid out; 1 no picture, a size below 1, or a join larger than the largest 32-bit image.
int QOR_LayOutSideBySide(const std::vector<QOR_PictureSize>& sizes, QOR_SideBySide& layout);
// One part's 0x00RRGGBB pixels (top-down rows of part.width) copied into
// cell `cell` of the joined pixels (rows of layout.width, zeroed beforehand).
void QOR_PlaceInCell(const QOR_SideBySide& layout, int cell, const uint32_t* part, QOR_PictureSize partSize,
                     uint32_t* joined);

// ---------------------------------------------------------------- PNG encoding
// Platform-free. Each row of a PNG is stored after one of five filters;
// adaptive picks, row by row, the one whose bytes look smallest.
enum QOR_PngFilter : int {
  QOR_PngFilterNone = 0,
  QOR_PngFilterSub = 1,
  QOR_PngFilterUp = 2,
  QOR_PngFilterAverage = 3,
  QOR_PngFilterPaeth = 4,
  QOR_PngFilterAdaptive = 5,
};
struct QOR_PngSettings {
  int level = 0;                            // the compressor's level; 0 its default
  QOR_PngFilter filter = QOR_PngFilterNone;  // the composer's striped rows deflate best unfiltered
  uint32_t pixelsPerMetre = 0;              // written as a pHYs chunk when not 0
};
// An 8-bit RGB PNG of 0x00RRGGBB pixels (top-down rows, `stride` pixels
// apart; the top byte is dropped), in memory: 0; 1 a size below 1, too
// large, or a filter outside the five and adaptive; 2 out of memory.
int QOR_EncodePng(const uint32_t* pixels, int width, int height, size_t stride, const QOR_PngSettings& settings,
                  std::vector<uint8_t>& png);
// Dots per inch as pHYs counts them: pixels per metre, rounded; 0 for none.
uint32_t QOR_PixelsPerMetre(double dotsPerInch);
// The most threads one PNG is compressed on, where the compressor shares
// its work (the Windows build's): 0, the start, is one per processor; a
// process that is one of several rendering at once sets 1.
void QOR_SetPngThreads(int threads);

// ---------------------------------------------------------------- image sizes
// Bytes per row of an 8-bit image: rows are padded to a multiple of 4.
constexpr int QOR_ImageStride8(int width) { return (width + 3) & ~3; }
// Bytes of an image's pixel buffer: 4 a pixel at 32 bits, padded rows at 8.
inline int64_t QOR_ImageBufferBytes(int bits, int width, int height) {
  return bits == 32 ? int64_t{width} * 4 * height : int64_t{QOR_ImageStride8(width)} * height;
}
// The largest pixel buffer an image may have: what 32-bit arithmetic and a
// 32-bit process can address (1 GiB; real DIB sections fail well below it).
constexpr int64_t QOR_MaxImageBufferBytes = int64_t{1} << 30;
// Whether an image of this size may be made at all: at least 1 x 1, within the largest buffer.
inline bool QOR_ImageBufferFits(int bits, int width, int height) {
  return width >= 1 && height >= 1 && QOR_ImageBufferBytes(bits, width, height) <= QOR_MaxImageBufferBytes;
}

// ---------------------------------------------------------------- windowless work
// For work done from UserCommandLine, before any window opens: images
// without windows, and lines for the console that started the program.
// Starts GDI+ and frees every slot: 0; 1 GDI+ did not start (then only attached buffers work).
int QOR_BeginWindowless();
void QOR_EndWindowless();  // shuts GDI+ down after a 0 from QOR_BeginWindowless
// A zeroed 32-bit image in a memory device context, which pictures load into
// exactly as into an image window's; it becomes the current image.
// 0; 1 the slot is in use; 3 it cannot be made; 4 slot outside 0..255.
int QOR_CreateWindowlessImage(int slot, int width, int height);
void QOR_DestroyWindowlessImage(int slot);  // frees it; the selection stays as it is
// A windowless image of the picture's size with the picture in it (one
// file, or several side by side, as QOR_LoadImagesW joins them), each file
// decoded once: 0; 1 not a picture GDI+ reads, or the slot is in use; 3 and 4
// as for the creation.
int QOR_LoadWindowlessPicturesW(int slot, const wchar_t* const* paths, int count);
// Puts a caller-owned pixel buffer into a free slot, as a windowless image at
// 100%, and makes it the current image. `pixels` holds at least
// QOR_ImageBufferBytes(bits, width, height) bytes and must outlive the slot.
// Sizes below 1 become 1. 0 attached; 1 slot in use; 3 bits neither 8 nor 32,
// no buffer, or a size too large; 4 slot outside 0..255. Works without Windows too.
int QOR_AttachImageBuffer(int slot, int bits, int width, int height, void* pixels);
// Frees a slot made by QOR_AttachImageBuffer (the buffer stays the caller's):
// 0; 1 no image. The selection is left as it is.
int QOR_DetachImageBuffer(int slot);
// One UTF-8 line, its line ending added, to the standard output (error 0) or
// error (1) the program was handed (a pipe or a file), else to its parent's console.
void QOR_PrintConsoleLine(const char* line, int error);
// The same without a line ending: text redrawn in place after a "\r".
void QOR_PrintConsoleText(const char* text, int error);
// Whether those lines (error 0 or 1) reach a console, where a person reads
// them as they come: 1; 0 for a pipe, a file or nothing.
int QOR_ConsoleIsTerminal(int error);
std::string QOR_Utf8FromWide(const wchar_t* text);       // "" for invalid UTF-16
std::wstring QOR_WideFromUtf8(const std::string& text);  // L"" for invalid UTF-8

// ---------------------------------------------------------------- pixels
// Pixel access acts on the current image (CurrentImage, below). These are the
// inner loop of every image program, so they are inline (defined at the end
// of this header): one bounds test against the current image's size and one
// memory access.
inline int QOR_ImageInUse(int slot);   // 1 while the slot holds an image, else 0
// Makes the slot the current image, the previous one going into the
// selection history: 0; 1 for a free slot (then nothing changes).
inline int QOR_SelectImage(int slot);
inline void QOR_SetPixel(int x, int y, int colour);  // moves the pen to (x, y)
inline int QOR_GetPixel(int x, int y);               // 0 outside the image

// ---------------------------------------------------------------- the built-in font
// The 8 x 14 bitmap font that graph labels and "Draw Text" use, for drawing
// one's own labels: the 14 rows of a character's glyph, top row first, bit 7
// the leftmost column, a set bit ink; null outside 0x20..0x7F.
constexpr int QOR_FontWidth = 8, QOR_FontHeight = 14;
const uint8_t* QOR_FontGlyph(int code);

// ---------------------------------------------------------------- rows
// A whole row of a 32-bit image, for loops that work along rows: its pixels
// with the bounds tested once for the row rather than once per pixel. A free
// slot, an 8-bit image or a row outside the image gives an empty row (no
// pixels, width 0). Rows leave the selection and the pen alone; repaint with
// QOR_UpdateImage after writing, as after QOR_SetPixel.
struct QOR_Row32 {
  uint32_t* pixels;  // pixels[0 .. width - 1], 0x00RRGGBB
  int width;
};
inline QOR_Row32 QOR_GetImageRow32(int slot, int y);

// ---------------------------------------------------------------- names kept for user programs
// These few names have no QOR_ prefix on purpose: user programs written for
// the framework use them as they stand, so they are kept as they are.
extern long CurrentImage;  // the current image's slot, 0..255; may name a free slot
extern long PenX, PenY;    // where the last pixel or figure ended
int GetImageStretchMode(int slot);  // COLORONCOLOR or HALFTONE; 0 for a free slot
// Figures in the current image, clipped pixel by pixel. The pen is left at
// the line's end point as passed, or at the end of the box's last line.
void DrawLine(int colour, int x0, int y0, int x1, int y1);  // inclusive of both ends
// The box with corners (xa, ya) and (xb, yb): its outline in `outline`, its
// inside in `fill`.
void FillBox(int xa, int ya, int xb, int yb, int outline, int fill);

// ================================================================ inline bodies
// What they read lives in qorlib_internal.h, which is not part of the
// interface: use the calls above, never the names declared there.
#include "qorlib_internal.h"

inline int QOR_ImageInUse(int slot) {
  return static_cast<uint32_t>(slot) < 256 && qor_internal::SlotViews[slot].inUse ? 1 : 0;
}

inline int QOR_SelectImage(int slot) {
  if (!QOR_ImageInUse(slot)) return 1;
  qor_internal::SelectionHistory = qor_internal::SelectionHistory << 8 | static_cast<uint8_t>(CurrentImage);
  CurrentImage = slot;
  return 0;
}

inline void QOR_SetPixel(int x, int y, int colour) {
  PenX = x;
  if (PenY != y) PenY = y;  // a row of pixels then stores it once
  qor_internal::StorePixel(x, y, colour);
}

inline QOR_Row32 QOR_GetImageRow32(int slot, int y) {
  if (!QOR_ImageInUse(slot)) return {nullptr, 0};
  const qor_internal::PixelView& v = qor_internal::SlotViews[slot].pixels;
  if (!v.bits32 || static_cast<uint32_t>(y) >= v.height) return {nullptr, 0};
  return {v.bits32 + static_cast<uint32_t>(y) * v.width, static_cast<int>(v.width)};
}

inline int QOR_GetPixel(int x, int y) {
  const qor_internal::PixelView& v = qor_internal::CurrentView();
  const uint32_t* const bits32 = v.bits32;
  const unsigned long width = v.width, height = v.height;
  if (static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height) return 0;
  if (bits32) return static_cast<int>(bits32[static_cast<uint32_t>(y) * width + static_cast<uint32_t>(x)]);
  return static_cast<int>(reinterpret_cast<const qor_internal::PixelIndex*>(
      v.bits8)[static_cast<uint32_t>(y) * v.stride8 + static_cast<uint32_t>(x)]);
}
