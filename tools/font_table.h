// The built-in 8 x 14 bitmap font: one glyph for each character code
// 0x20..0x7F, in code order. Byte i of a glyph is pixel row i of the cell,
// top row first; bit 7 is the leftmost column. A set bit is ink, a clear bit
// is left as it is. 0x20 and 0x7F are blank.
#pragma once

#include <cstdint>

constexpr int FontFirstCode = 0x20;
constexpr int FontGlyphCount = 96;
constexpr int FontCellWidth = 8;
constexpr int FontCellHeight = 14;

extern const uint8_t FontGlyphs[FontGlyphCount][FontCellHeight];
