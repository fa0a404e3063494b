// The side-by-side join: cells of the largest size, parts top-left, black
// elsewhere, and sizes that cannot be joined.
#include <gtest/gtest.h>

#include <climits>

#include "qorlib.h"

TEST(SideBySide, CellsTakeTheLargestWidthAndHeight) {
  QOR_SideBySide l;
  ASSERT_EQ(QOR_LayOutSideBySide({{3, 2}, {2, 4}, {1, 1}}, l), 0);
  EXPECT_EQ(l.cellWidth, 3);
  EXPECT_EQ(l.cellHeight, 4);
  EXPECT_EQ(l.width, 9);
  EXPECT_EQ(l.height, 4);
}

TEST(SideBySide, SizesThatCannotBeJoinedAreRefused) {
  QOR_SideBySide l;
  EXPECT_EQ(QOR_LayOutSideBySide({}, l), 1);
  EXPECT_EQ(QOR_LayOutSideBySide({{3, 2}, {0, 4}}, l), 1);
  EXPECT_EQ(QOR_LayOutSideBySide({{3, -1}}, l), 1);
  // Wider than an int, and larger than the largest image, without wrapping.
  EXPECT_EQ(QOR_LayOutSideBySide({{INT_MAX, 1}, {INT_MAX, 1}}, l), 1);
  EXPECT_EQ(QOR_LayOutSideBySide({{16384, 16384}, {16384, 16384}}, l), 1);
  EXPECT_EQ(l.width, 0);
}

TEST(SideBySide, PartsSitTopLeftInTheirCells) {
  QOR_SideBySide l;
  ASSERT_EQ(QOR_LayOutSideBySide({{2, 1}, {1, 2}}, l), 0);
  std::vector<uint32_t> joined(static_cast<size_t>(l.width) * l.height, 0);
  const uint32_t a[] = {0xA1, 0xA2}, b[] = {0xB1, 0xB2};
  QOR_PlaceInCell(l, 0, a, {2, 1}, joined.data());
  QOR_PlaceInCell(l, 1, b, {1, 2}, joined.data());
  EXPECT_EQ(joined, (std::vector<uint32_t>{0xA1, 0xA2, 0xB1, 0, 0, 0, 0xB2, 0}));
}
