#include "composer/bench/stage_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "composer/render.h"
#include "composer/resample.h"
#include "qorlib.h"

namespace {

// Tells the compiler that the bytes behind p are read and written here, so
// that no pass is left out as writing what nothing reads.
inline void TouchMemory(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

void FreeStageSlots() {
  for (int slot : {SourceSlot, WorkSlot, OutputSlot}) QOR_DetachImageBuffer(slot);
}

}  // namespace

StageImages::StageImages(int width, int height) {
  FreeStageSlots();
  s_.width = width;
  s_.height = height;
  s_.sourceViewWidth = width * 4 / 3;
  s_.sourceHeight = height;
  const int sizes[3][2] = {{s_.pic_num * s_.sourceViewWidth, height}, {3 * s_.pic_num * width, height}, {width, height}};
  for (int slot = 0; slot < 3; ++slot) {
    pixels_[slot].assign(static_cast<size_t>(sizes[slot][0]) * sizes[slot][1], 0);
    QOR_AttachImageBuffer(slot, 32, sizes[slot][0], sizes[slot][1], pixels_[slot].data());
  }
  for (size_t i = 0; i < pixels_[SourceSlot].size(); ++i)
    pixels_[SourceSlot][i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  scratchWork_.assign(pixels_[WorkSlot].size(), 1);
  scratchOutput_.assign(pixels_[OutputSlot].size(), 1);
  Resample();
}

StageImages::~StageImages() { FreeStageSlots(); }

void StageImages::Resample() {
  ResampleViews(s_);
  TouchMemory(pixels_[WorkSlot].data());
}

void StageImages::RenderStable() {
  ::RenderStable(s_, QOR_GetImageWidth(WorkSlot));
  TouchMemory(pixels_[OutputSlot].data());
}

void StageImages::RenderBeta() {
  ::RenderBeta(s_);
  TouchMemory(pixels_[OutputSlot].data());
}

void StageImages::Frame() {
  Resample();
  RenderStable();
}

void StageImages::MemsetWork() {
  std::memset(scratchWork_.data(), 0x5A, scratchWork_.size() * 4);
  TouchMemory(scratchWork_.data());
}

void StageImages::StoreWordsWork() {
  uint32_t* p = scratchWork_.data();
  const size_t n = scratchWork_.size();
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint32_t>(i);
  TouchMemory(p);
}

void StageImages::ReadWorkWriteOutput() {
  const uint32_t* work = pixels_[WorkSlot].data();
  uint32_t* out = scratchOutput_.data();
  const size_t workRow = pixels_[WorkSlot].size() / s_.height, outRow = scratchOutput_.size() / s_.height;
  for (int y = 0; y < s_.height; ++y) {
    const uint32_t* in = work + y * workRow;
    uint32_t sum = 0;
    for (size_t x = 0; x < workRow; ++x) sum += in[x];
    uint32_t* o = out + y * outRow;
    for (size_t x = 0; x < outRow; ++x) o[x] = sum + static_cast<uint32_t>(x);
  }
  TouchMemory(out);
}

double PassMs(StageImages& images, StagePass pass) {
  const auto t0 = std::chrono::steady_clock::now();
  (images.*pass)();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double MedianOf(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0.0 : ms[ms.size() / 2];
}

StageFloors MeasureFloors(StageImages& images, int passes) {
  std::vector<double> memsets, stores, reads;
  for (int i = 0; i < passes; ++i) {
    memsets.push_back(PassMs(images, &StageImages::MemsetWork));
    stores.push_back(PassMs(images, &StageImages::StoreWordsWork));
    reads.push_back(PassMs(images, &StageImages::ReadWorkWriteOutput));
  }
  return {std::min(MedianOf(memsets), MedianOf(stores)), MedianOf(reads)};
}

SizeTimes TimeStages(int width, int height, int passes) {
  StageImages images(width, height);
  struct Pass {
    StagePass run;
    std::vector<double> ms;
  };
  Pass all[] = {{&StageImages::MemsetWork, {}},   {&StageImages::StoreWordsWork, {}},
                {&StageImages::ReadWorkWriteOutput, {}}, {&StageImages::Resample, {}},
                {&StageImages::RenderStable, {}}, {&StageImages::RenderBeta, {}},
                {&StageImages::Frame, {}}};
  for (Pass& p : all) (images.*p.run)();  // warm: every buffer touched, every table sized
  for (int i = 0; i < passes; ++i)
    for (Pass& p : all) p.ms.push_back(PassMs(images, p.run));
  double median[7];
  for (int k = 0; k < 7; ++k) median[k] = MedianOf(all[k].ms);
  const double resampleFloor = std::min(median[0], median[1]), renderFloor = median[2];
  return {width, height,
          {{"resample", median[3], resampleFloor, 1.5},
           {"stable", median[4], renderFloor, 2.5},
           {"Beta", median[5], renderFloor, 2.0},
           {"frame", median[6], resampleFloor + renderFloor, 2.5}}};
}

std::string FormatStageTable(const std::vector<SizeTimes>& sizes, const char* build) {
  std::string out;
  char line[160];
  std::snprintf(line, sizeof line, "composer stages, %s, one thread (medians)\n", build);
  out += line;
  std::snprintf(line, sizeof line, "%-10s %-9s %9s %9s %7s %7s\n", "size", "stage", "time ms", "floor ms", "ratio",
                "target");
  out += line;
  for (const SizeTimes& size : sizes) {
    char name[32];
    std::snprintf(name, sizeof name, "%dx%d", size.width, size.height);
    for (const StageTime& t : size.stages) {
      std::snprintf(line, sizeof line, "%-10s %-9s %9.2f %9.2f %7.2f %7.2f%s\n", name, t.stage, t.ms, t.floorMs,
                    t.ratio(), t.target, t.ratio() <= t.target ? "" : "  over");
      out += line;
    }
  }
  if (!sizes.empty()) {
    const SizeTimes& last = sizes.back();
    const StageTime& frame = last.stages.back();
    std::snprintf(line, sizeof line, "frame %dx%d (%s): %.2f ms, floor %.2f ms, ratio %.2f\n", last.width,
                  last.height, build, frame.ms, frame.floorMs, frame.ratio());
    out += line;
  }
  return out;
}
