#include "boxes/box_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ButtonGrid, OpensOnlyPositiveGridsOfAtMost256Buttons) {
  const struct { int columns, rows; bool valid; } cases[] = {
      {16, 16, true}, {1, 1, true},    {256, 1, true},  {1, 256, true},
      {16, 17, false}, {0, 5, false},  {5, 0, false},   {-2, -3, false},
      {257, 1, false}, {65536, 65536, false},  // the product wraps to 0 in 32 bits
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidButtonGrid(c.columns, c.rows), c.valid) << c.columns << " x " << c.rows;
}

TEST(ButtonGrid, ClientSizeAndRelayoutAgree) {
  const ButtonSize client = ButtonClientSize(2, 8, {98, 26});
  EXPECT_EQ(client.width, 208);
  EXPECT_EQ(client.height, 244);
  // The size message at creation gives back the size the box was opened with.
  const ButtonSize back = ButtonSizeForClient(client.width, client.height, 2, 8);
  EXPECT_EQ(back.width, 98);
  EXPECT_EQ(back.height, 26);
  EXPECT_EQ(ButtonLeft(1, {98, 26}), 106);
  EXPECT_EQ(ButtonTop(7, {98, 26}), 214);
}

TEST(ButtonGrid, RelayoutShrinksToZeroWithSeveralColumnsAndKeepsOnePixelWithOne) {
  const struct { int clientWidth, clientHeight, columns, rows, width, height; } cases[] = {
      {208, 244, 2, 8, 98, 26},
      {300, 244, 2, 8, 144, 26},
      {14, 244, 2, 8, 1, 26},   // 14 - 12 = 2 spare pixels for 2 columns
      {13, 244, 2, 8, 0, 26},   // below 14: 0-pixel buttons
      {0, 0, 2, 8, 0, 0},
      {5, 5, 1, 1, 1, 1},       // one column, one row: at least 1 pixel
      {0, 0, 1, 1, 1, 1},
      {208, 244, 2, 8, 98, 26}, // widening again restores them
  };
  for (const auto& c : cases) {
    const ButtonSize b = ButtonSizeForClient(c.clientWidth, c.clientHeight, c.columns, c.rows);
    EXPECT_EQ(b.width, c.width) << c.clientWidth << " wide, " << c.columns << " columns";
    EXPECT_EQ(b.height, c.height) << c.clientHeight << " high, " << c.rows << " rows";
  }
}

TEST(ButtonGrid, IndexAtAPointClampsMarginsToTheLastColumnAndRow) {
  const ButtonSize b{98, 26};
  const struct { int x, y, index; } cases[] = {
      {0, 0, 0},      {50, 10, 0},    {101, 10, 0},  {102, 10, 1},  // the gap belongs to the left
      {205, 10, 1},                                                  // right margin: column 1
      {500, 10, 1},   {10, 30, 2},    {205, 243, 15}, {205, 900, 15},
      {-5, -5, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ButtonIndexAt(c.x, c.y, 2, 8, b), c.index) << "(" << c.x << ", " << c.y << ")";
  // 0-pixel buttons still give a column per 4 pixels and stay within the grid.
  EXPECT_EQ(ButtonIndexAt(4, 0, 2, 8, {0, 26}), 1);
  EXPECT_EQ(ButtonIndexAt(400, 0, 2, 8, {0, 26}), 1);
}

TEST(InputRows, CountsAreClampedAndSizeTheClientArea) {
  EXPECT_EQ(ClampInputRows(0), 1);
  EXPECT_EQ(ClampInputRows(-4), 1);
  EXPECT_EQ(ClampInputRows(5), 5);
  EXPECT_EQ(ClampInputRows(45), 30);
  EXPECT_EQ(InputClientHeight(5), 142);
  EXPECT_EQ(InputClientWidth({80, 70}), 162);
  EXPECT_EQ(InputRowAt(27), 0);
  EXPECT_EQ(InputRowAt(28), 1);
  EXPECT_EQ(InputRowAt(5 * 28 + 1), 5) << "below the last row is past the end";
}

TEST(InputRows, LeftEdgesResizeTheLabelsEverythingElseTheFields) {
  const InputWidths start{80, 70};
  const struct { int width, edge, label, field; } cases[] = {
      {200, 1, 118, 70}, {200, 4, 118, 70}, {200, 7, 118, 70},  // left, top-left, bottom-left
      {200, 2, 80, 108}, {200, 8, 80, 108}, {200, 5, 80, 108},
      {200, 0, 80, 108},                                         // not dragged: the fields
      {162, 1, 80, 70},  {162, 2, 80, 70},                       // creation: unchanged
      {10, 1, 1, 70},    {10, 2, 80, 1},                         // never below 1
  };
  for (const auto& c : cases) {
    const InputWidths w = InputWidthsForClient(c.width, c.edge, start);
    EXPECT_EQ(w.label, c.label) << "width " << c.width << " edge " << c.edge;
    EXPECT_EQ(w.field, c.field) << "width " << c.width << " edge " << c.edge;
  }
}

}  // namespace
