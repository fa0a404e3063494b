#include "composer/resample.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "composer/pixels4.h"
#include "composer/render.h"
#include "qorlib.h"

namespace {

// ---------------------------------------------------------------- along rows
// Every working row reads the same source columns, trunc(k × sx), from its
// source row. Four neighbouring working columns whose columns lie within
// four neighbouring source pixels are one load of those four and one
// shuffle: the groups of a stretch of the row are sorted by their shuffle,
// and each shuffle is a loop of its own over several rows at once.

constexpr int RowsAtOnce = 4;
constexpr int StretchColumns = 512;  // a stretch of every row at once stays in the first-level cache

struct Group {
  int32_t source;  // the first of the four source columns
  int32_t column;  // the first of the four working columns, within the stretch
};

// `Lanes` holds the source offsets of working columns 1, 2 and 3 of a group
// (column 0 takes the first source pixel), two bits each.
template <int Lanes, int Rows>
void CopyGroups(const uint32_t* const* source, uint32_t* out, const Group* groups, int count) {
  const uint32_t* rows[Rows];  // held apart from `out`, which the stores could otherwise reach
  for (int r = 0; r < Rows; ++r) rows[r] = source[r];
  for (int g = 0; g < count; ++g) {
    const int from = groups[g].source, to = groups[g].column;
    for (int r = 0; r < Rows; ++r) {
      const Pixels4 v = Load4(rows[r] + from);
      Store4(out + r * StretchColumns + to,
             __builtin_shufflevector(v, v, 0, Lanes & 3, (Lanes >> 2) & 3, (Lanes >> 4) & 3));
    }
  }
}

using GroupCopy = void (*)(const uint32_t* const*, uint32_t*, const Group*, int);
constexpr int ShuffleCount = 64;
template <int Rows, size_t... Lanes>
constexpr std::array<GroupCopy, ShuffleCount> GroupCopies(std::index_sequence<Lanes...>) {
  return {&CopyGroups<Lanes, Rows>...};
}
template <int Rows>
constexpr std::array<GroupCopy, ShuffleCount> GroupCopiesFor = GroupCopies<Rows>(std::make_index_sequence<ShuffleCount>{});

struct Shuffle {
  int lanes, first, count;  // groups[first .. first + count - 1]
};
struct Stretch {
  int firstShuffle, endShuffle;
  int firstSingle, endSingle;  // columns copied one by one
};

struct RowPlan {
  // What the plan was made for.
  int columns = -1, sourceWidth = -1;
  double sx = 0;
  std::vector<int> sourceColumn;  // per working column; sourceWidth or more reads 0
  std::vector<Stretch> stretches;
  std::vector<Shuffle> shuffles;
  std::vector<Group> groups;
  std::vector<int> singles;
  std::vector<uint32_t> buffers[MaxFrameThreads], blackRow;  // a buffer for each thread
};
// Kept from call to call (one thread at a time resamples, sharing the rows
// out itself): an unchanged size reuses the plan.
RowPlan Plan;

void MakePlan(RowPlan& p, int columns, double sx, int sourceWidth) {
  if (p.columns == columns && p.sx == sx && p.sourceWidth == sourceWidth) return;
  p.columns = columns;
  p.sx = sx;
  p.sourceWidth = sourceWidth;
  p.sourceColumn.resize(static_cast<size_t>(columns));
  for (int k = 0; k < columns; ++k) {
    const int c = TruncToInt(k * sx);
    p.sourceColumn[k] = c < 0 || c > sourceWidth ? sourceWidth : c;
  }
  p.stretches.clear();
  p.shuffles.clear();
  p.groups.clear();
  p.singles.clear();
  std::vector<Group> byLanes[ShuffleCount];
  for (int start = 0; start < columns; start += StretchColumns) {
    const int end = std::min(columns, start + StretchColumns);
    Stretch st{static_cast<int>(p.shuffles.size()), 0, static_cast<int>(p.singles.size()), 0};
    for (auto& list : byLanes) list.clear();
    int k = start;
    for (; k + 4 <= end; k += 4) {
      const int from = p.sourceColumn[k];
      int lanes = 0;
      bool fits = from + 3 < sourceWidth;
      for (int c = 1; c < 4 && fits; ++c) {
        const int offset = p.sourceColumn[k + c] - from;
        fits = offset >= 0 && offset <= 3;
        lanes |= offset << (2 * (c - 1));
      }
      if (fits) {
        byLanes[lanes].push_back({from, k - start});
      } else {
        for (int c = 0; c < 4; ++c) p.singles.push_back(k + c);
      }
    }
    for (; k < end; ++k) p.singles.push_back(k);
    for (int lanes = 0; lanes < ShuffleCount; ++lanes) {
      if (byLanes[lanes].empty()) continue;
      p.shuffles.push_back({lanes, static_cast<int>(p.groups.size()), static_cast<int>(byLanes[lanes].size())});
      p.groups.insert(p.groups.end(), byLanes[lanes].begin(), byLanes[lanes].end());
    }
    st.endShuffle = static_cast<int>(p.shuffles.size());
    st.endSingle = static_cast<int>(p.singles.size());
    p.stretches.push_back(st);
  }
  for (std::vector<uint32_t>& buffer : p.buffers) buffer.clear();
  p.blackRow.assign(static_cast<size_t>(sourceWidth) + 4, 0);
}

// Copies a stretch of the buffer's row into a working row. Large working
// images are written past the caches: they are read again only by the render,
// and then only a third of their rows.
inline void Emit(uint32_t* to, const uint32_t* from, int count, bool past) {
#if defined(__SSE2__)
  if (past) {
    // Up to the first 16-byte boundary as usual, from there past the caches.
    int k = std::min(count, static_cast<int>((16 - (reinterpret_cast<uintptr_t>(to) & 15)) & 15) / 4);
    std::memcpy(to, from, static_cast<size_t>(k) * sizeof *to);
    for (; k + 4 <= count; k += 4)
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
    std::memcpy(to + k, from + k, static_cast<size_t>(count - k) * sizeof *to);
    return;
  }
#endif
  std::memcpy(to, from, static_cast<size_t>(count) * sizeof *to);
}

template <int Rows>
void CopyRows(const RowPlan& p, uint32_t* buffer, const uint32_t* const* source, uint32_t* const* work, bool past) {
  for (size_t n = 0; n < p.stretches.size(); ++n) {
    const Stretch& st = p.stretches[n];
    const int start = static_cast<int>(n) * StretchColumns;
    // The shuffles visit a stretch's source pixels out of order: fetch the
    // next stretch's ahead, a cache line at a time.
    if (n + 1 < p.stretches.size()) {
      const int from = p.sourceColumn[start + StretchColumns];
      const int to = std::min(p.sourceColumn[std::min(p.columns, start + 2 * StretchColumns) - 1], p.sourceWidth - 1);
      for (int r = 0; r < Rows; ++r)
        for (int c = from; c <= to; c += 16) __builtin_prefetch(source[r] + c);
    }
    for (int i = st.firstShuffle; i < st.endShuffle; ++i) {
      const Shuffle& sh = p.shuffles[i];
      GroupCopiesFor<Rows>[sh.lanes](source, buffer, p.groups.data() + sh.first, sh.count);
    }
    for (int i = st.firstSingle; i < st.endSingle; ++i) {
      const int k = p.singles[i], from = p.sourceColumn[k];
      for (int r = 0; r < Rows; ++r) buffer[r * StretchColumns + k - start] = from < p.sourceWidth ? source[r][from] : 0;
    }
    const int count = std::min(StretchColumns, p.columns - start);
    for (int r = 0; r < Rows; ++r) Emit(work[r] + start, buffer + r * StretchColumns, count, past);
  }
}

// Working images from this size on are written past the caches.
constexpr size_t LargeWorkingImage = size_t{32} << 20;

void ResampleAlongRows(int columns, int rows, double sx, double sy) {
  RowPlan& p = Plan;
  const ImageRows source = RowsOf(SourceSlot), work = RowsOf(WorkSlot);
  MakePlan(p, columns, sx, source.width);
  const bool past = static_cast<size_t>(work.width) * work.height * 4 >= LargeWorkingImage;
  // Working rows are independent: the frame's threads take groups of them.
  auto resampleRows = [&](int first, int end, int lane) {
    std::vector<uint32_t>& buffer = p.buffers[lane];
    buffer.resize(static_cast<size_t>(RowsAtOnce) * StretchColumns);
    const uint32_t* from[RowsAtOnce];
    uint32_t* to[RowsAtOnce];
    int j = first;
    auto take = [&](int r) {
      const int row = TruncToInt((j + r) * sy);
      // A row outside the source reads black.
      from[r] = row >= 0 && row < source.height ? source.Row(row) : p.blackRow.data();
      to[r] = work.Row(j + r);
    };
    for (; j + RowsAtOnce <= end; j += RowsAtOnce) {
      for (int r = 0; r < RowsAtOnce; ++r) take(r);
      CopyRows<RowsAtOnce>(p, buffer.data(), from, to, past);
    }
    for (; j < end; ++j) {
      take(0);
      CopyRows<1>(p, buffer.data(), from, to, past);
    }
#if defined(__SSE2__)
    if (past) _mm_sfence();  // the stores past the caches are seen before the part counts as done
#endif
  };
  ShareRows(rows, RowsAtOnce, resampleRows);
  // What the per-pixel steps leave: each pixel read from the source and
  // written into the working image, the last at (columns - 1, rows - 1).
  ReplaySelectionPairs(SourceSlot, WorkSlot, static_cast<long long>(rows) * columns);
  LeavePenAt(columns - 1, rows - 1);
}

}  // namespace

void ResampleViews(const ComposerState& s) {
  // Without a working image every write would land in the source itself.
  if (!QOR_ImageInUse(WorkSlot) || s.width < 1 || s.height < 1) return;
  const double sx = s.sourceViewWidth / (3.0 * s.width);
  const double sy = static_cast<double>(s.sourceHeight) / s.height;
  // Columns and rows beyond the working image would only be dropped; a
  // working image that could not be made as large as asked stays as it is.
  const long long wanted = 3LL * std::max<int>(0, s.pic_num) * s.width;
  const int columns = static_cast<int>(std::min<long long>(wanted, QOR_GetImageWidth(WorkSlot)));
  const int rows = std::min<int>(s.height, QOR_GetImageHeight(WorkSlot));
  if (columns < 1 || rows < 1) return;
  if (IsImage32(SourceSlot) && IsImage32(WorkSlot)) {
    ResampleAlongRows(columns, rows, sx, sy);
    return;
  }
  // An 8-bit source or working image, or no source (the reads then go to the
  // working image, which the last selection left current): pixel by pixel.
  std::vector<int> sourceColumn(static_cast<size_t>(columns));
  for (int k = 0; k < columns; ++k) sourceColumn[k] = TruncToInt(k * sx);
  for (int j = 0; j < rows; ++j) {
    const int row = TruncToInt(j * sy);
    for (int k = 0; k < columns; ++k) {
      QOR_SelectImage(SourceSlot);
      const int value = QOR_GetPixel(sourceColumn[k], row);
      QOR_SelectImage(WorkSlot);
      QOR_SetPixel(k, j, value);
    }
  }
}
