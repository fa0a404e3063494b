// Timing of the composer's stages against their memory floors, measured in
// the same process and run. Shared by the Google Benchmark of the native
// build and by the timing program that is built like lenticular.exe.
//
// A stage's floor is one streaming pass over the bytes the stage must read
// and write, and nothing else:
//   resampling - read the source's views once and write the working image,
//                row by row;
//   a render   - read the working rows the renderers sample (every third
//                one, whole: the stripes of the views touch each of its cache
//                lines) and write the output;
//   the frame  - resampling followed by the stable render: the sum of the two.
// Each pass is run with plain stores and with stores that bypass the caches,
// and the faster counts. With several frame threads, each floor's rows are
// shared over the same threads as the stage's: the floor is then that of
// the machine's whole memory system. The older, looser floors that only write (the
// working image for resampling, the output for a render) are kept beside
// them for comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "composer/composer_state.h"

// The source, working and output images of one output size, in windowless
// slots 0, 1 and 2, with the working image filled from the source. The
// parameters are the composer's defaults (pic_num 2, view_num 2, pitch
// 17.33, AA on, reverse mode); each view of the source is 4/3 of the output
// width.
class StageImages {
 public:
  StageImages(int width, int height);
  ~StageImages();
  StageImages(const StageImages&) = delete;
  StageImages& operator=(const StageImages&) = delete;

  const ComposerState& state() const { return s_; }
  void Resample();
  void RenderStable();
  void RenderBeta();
  void Frame();  // resampling, then the stable render

  // The floors' memory passes, into buffers of the working and output sizes.
  void ReadSourceWriteWork();
  void ReadSourceStreamWork();
  void ReadWorkWriteOutput();
  void ReadWorkStreamOutput();
  void MemsetWork();    // write-only
  void MemsetOutput();  // write-only

 private:
  void SourceToWork(bool stream);
  void WorkToOutput(bool stream);
  ComposerState s_;
  std::vector<uint32_t> pixels_[3];
  std::vector<uint32_t> scratchWork_, scratchOutput_;
};

using StagePass = void (StageImages::*)();
// One pass, in milliseconds.
double PassMs(StageImages& images, StagePass pass);
double MedianOf(std::vector<double> ms);

struct StageFloors {
  double resample, render;                    // read and write
  double resampleWriteOnly, renderWriteOnly;  // the older floors
};
// The floors' medians over `passes` passes each.
StageFloors MeasureFloors(StageImages& images, int passes);

struct StageTime {
  const char* stage;
  double ms;       // median of the stage's passes
  double floorMs;  // median of its floor's passes
  double target;   // the ratio the stage is meant to stay within
  double writeOnlyMs;  // the older floor: the stage's writes alone
  double ratio() const { return ms / floorMs; }
};

struct SizeTimes {
  int width, height;
  int threads;  // that shared each stage and its floor
  std::vector<StageTime> stages;  // resample, stable, Beta, frame
};

// Times every stage and floor `passes` times, alternating them so that
// both see the same machine, with the work of each shared by `threads`
// frame threads (as --threads counts them).
SizeTimes TimeStages(int width, int height, int passes, int threads);

// The table, and its last line, for the last size timed:
//   frame WxH (BUILD, N threads): T ms, floor F ms, ratio R (write-only floor W ms)
std::string FormatStageTable(const std::vector<SizeTimes>& sizes, const char* build);
