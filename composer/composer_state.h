// The composer's parameters. One process-wide record: it outlives every run
// of the user main function, so a new Start continues where "break" left off.
#pragma once

#include <climits>
#include <limits>

constexpr int MaxWidth = 1920;   // the largest output
constexpr int MaxHeight = 1240;

// How a typed field value is held to its parameter's range: only the end
// that guards a division or a table. A Width of 0 passes (the run then makes
// 1-pixel images and recovers once a usable width arrives); a Pitch is never
// refused.
enum class FieldGuard { None, Low, High };

// Both ends included.
template <typename T>
struct TunedRange {
  T low, high;
};

// A parameter tuned through an input-box field while the composer runs: the
// value the renderers use, what the field last showed, the field value last
// adopted (a poll acts only when the field moves away from it), the range the
// command line accepts and --help shows, and which end of it a field is held
// to. It reads as its value, so the renderers take s.width as a number;
// where a type is deduced (printf-style arguments, std::max) pass .value.
template <typename T>
struct Tuned {
  T value;
  T field;
  T adopted;
  TunedRange<T> range;
  FieldGuard guard;

  constexpr Tuned(T start, TunedRange<T> r, FieldGuard g) : value(start), field(start), adopted(start), range(r), guard(g) {}
  constexpr operator T() const { return value; }
  constexpr Tuned& operator=(T v) {
    value = v;
    return *this;
  }
  // A starting value: shown in the field and adopted as it is.
  constexpr void Start(T v) { value = field = adopted = v; }
  constexpr bool FieldAccepts(T v) const {
    return guard == FieldGuard::Low ? v >= range.low : guard == FieldGuard::High ? v <= range.high : true;
  }
  constexpr bool InRange(T v) const { return v >= range.low && v <= range.high; }
};

constexpr TunedRange<double> PitchRange{0, std::numeric_limits<double>::infinity()};  // low end excluded
constexpr TunedRange<int> WidthRange{1, MaxWidth};
constexpr TunedRange<int> HeightRange{1, MaxHeight};
constexpr TunedRange<int> CountRange{1, INT_MAX};  // pic_num's top also depends on the size (MostViews)

struct ComposerState {
  Tuned<double> pitch{17.33, PitchRange, FieldGuard::None};   // lens pitch in output sub-pixels
  Tuned<int> width{800, WidthRange, FieldGuard::High};        // output size in pixels
  Tuned<int> height{480, HeightRange, FieldGuard::High};
  Tuned<int> pic_num{2, CountRange, FieldGuard::Low};         // views side by side in the source
  Tuned<int> view_num{2, CountRange, FieldGuard::Low};        // views under one lens
  int outputX = 0;              // where the output window opens
  int outputY = 232;
  int sourceViewWidth = 0;      // one view's width in the source
  int sourceHeight = 0;
  int sizeChanged = 0;          // 1 while a new size waits for resampling
  int AA = 1;                   // blend stripe boundaries
  int lenticularNormal = 0;     // 1 normal (mirrored) sampling, 0 reverse
  int betaRenderer = 0;         // 0 stable renderer, 1 Beta renderer
  int gap = 0;                  // blacked-out sub-pixels at each stripe start
  int pos = 0;                  // sub-pixel shift of every view but the first
  int bgr = 0;                  // 1: the panel's sub-pixels run blue-green-red
  int lockToScreen = 0;         // 1: the lens grid is the screen's, wherever the output stands
  int anySlant = 0;             // 1: the any-slant renderer (before betaRenderer)
  double slant = 1;             // its sub-pixel columns per row, 0 for vertical lenses
  double phase = 0;             // its grid moved left by this many units
  int pixelGrain = 0;           // 1: whole pixels take one view; pitch and phase count pixels
  // While locked: the output's client origin from the virtual screen's
  // top-left corner, and the virtual screen's height.
  int screenX = 0, screenY = 0, screenHeight = 0;
  double dpi = 0;               // the saved PNG's resolution in dots per inch, 0 for none
  int calibrate = 0;            // 1: the composer makes its own source of numbered flat views
  int threads = 0;              // threads that share a frame's rows; 0: one per processor
};

extern ComposerState Composer;

// Image slots the composer works with.
constexpr int SourceSlot = 0;
constexpr int WorkSlot = 1;
constexpr int OutputSlot = 2;
