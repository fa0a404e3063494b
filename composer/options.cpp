/*
 * Turns the arguments into a CommandLine record and writes the help and version texts. One table
 * describes most options, and both the parser and the help writer walk it, so an entry's pointers
 * decide how its value is read and how it is shown. Two scans of the arguments come first, because
 * the size limits depend on options that may stand later; then one pass takes the options, and
 * checks across options follow once the order no longer matters. Print settings that need each
 * other wait in a file-wide record until then, so one parse must end before another begins. A
 * refusal comes back as a record in Invalid mode with its message.
 */
#include "composer/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "composer/control.h"
#include "composer/frame_threads.h"
#include "qorlib.h"

// Parsing does not write here: it fills the start member of the CommandLine it returns.
ComposerState ComposerStart;

namespace {

// The upper bound of --gap, and the bound of --pos in both directions.
constexpr int MaxShift = 3 * MaxWidth;  // sub-pixels of the widest row

using IntRange = TunedRange<int>;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The wording fits after "expected " and "needs a value: ". A high end equal to the largest int
// counts as no upper limit, so {1, 8} gives "a whole number from 1 to 8" and {1, INT_MAX} gives "a
// whole number of at least 1".
std::string Describe(IntRange r) {
  if (r.high == std::numeric_limits<int>::max()) return "a whole number of at least " + std::to_string(r.low);
  return "a whole number from " + std::to_string(r.low) + " to " + std::to_string(r.high);
}

// The range as --help shows it.
std::string RangeHelp(IntRange r) {
  if (r.high == std::numeric_limits<int>::max()) return "at least " + std::to_string(r.low);
  return std::to_string(r.low) + " to " + std::to_string(r.high);
}

// The bound itself is excluded, as in ParsePitch. The cast drops any fraction, so the text matches
// the check while PitchRange.low is a whole number.
const std::string PitchRangeText = "a number greater than " + std::to_string(static_cast<int>(PitchRange.low));

// Whole text, no sign but a leading minus, no spaces: what a person typed is
// taken as it stands or refused.
bool ParseInt(const std::string& text, int& value) {
  // from_chars skips no spaces, takes no plus sign and stops at the first character that does not
  // fit, so the comparison with the end is what refuses "12px". In that case value already holds
  // 12: callers must not use it after false. A number too large for int comes back as an error.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && !text.empty();
}

// The general format takes "0.5" and "1e3" whatever the locale, and would also take "inf" and
// "nan", which isfinite refuses. "0x10" stops after its 0 and fails the whole-text test.
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  return error == std::errc{} && stop == end && !text.empty() && std::isfinite(value);
}

// As ParseNumber, but the value must also lie strictly above the low bound: a pitch equal to it is
// refused.
bool ParsePitch(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  return error == std::errc{} && stop == end && !text.empty() && std::isfinite(value) && value > PitchRange.low;
}

// The most views whose working image (3 x views x width by height, 32-bit)
// the framework can hold.
int MostViews(int width, int height) {
  // The bytes one view adds to the working image. The division below rounds down, so a view that
  // would fit in part is not counted; width and height must be above zero to give it a divisor.
  const int64_t perView = QOR_ImageBufferBytes(32, 3 * width, height);
  return static_cast<int>(QOR_MaxImageBufferBytes / perView);
}

// A value that is a real number: finite and within [low, high].
struct RealOption {
  // Both ends are allowed values.
  double low, high;
  // Null marks an option that takes no real number; the parser and the help both test this pointer
  // to tell.
  void (*set)(ComposerState&, double);
  const char* start;  // the default as --help shows it
};

// The starting value of an option: what it sets, and what --help shows as
// the default (a fresh record's).
template <Tuned<int> ComposerState::*Member>
constexpr void StartTuned(ComposerState& s, int v) { (s.*Member).Start(v); }
// Reads a fresh record, so --help shows the built-in default whatever the rest of the command line
// has set.
template <Tuned<int> ComposerState::*Member>
constexpr int TunedDefault() { return ComposerState{}.*Member; }
template <int ComposerState::*Member>
constexpr void StartPlain(ComposerState& s, int v) { s.*Member = v; }
template <int ComposerState::*Member>
constexpr int PlainDefault() { return ComposerState{}.*Member; }

// The options with a whole-number value and the flags, in --help's order.
struct Option {
  // Which pointers are set tells the kind of an entry. The parser tests take first, then a null
  // value (a flag, through setFlag), then real.set, and treats what is left as a whole number with
  // range, setValue and defaultValue. An entry must fill in the pointers of its kind, since they
  // are called without a further check.
  const char* name;
  const char* value;  // the value's name in --help; null for a flag
  const char* help;   // ending in '\n' when the range goes on a line of its own
  IntRange range;
  // OptionRange also compares this pointer to recognise --width and --height, so those two must
  // keep their StartTuned setters.
  void (*setValue)(ComposerState&, int);
  // A function rather than a number, so that an entry can find its default when the help is
  // written, as --threads does with DefaultFrameThreads.
  int (*defaultValue)();
  void (*setFlag)(ComposerState&);
  // An option of the command line rather than a starting value (a flag gets
  // ""): "" when taken, else what it expects.
  std::string (*take)(CommandLine&, const std::string& value) = nullptr;
  // A real starting value instead: its range, where it goes, its default.
  RealOption real = {};
  // With 3, the arguments 8, 10 and 0.5 reach take as the one string "8 10 0.5".
  int takes = 1;  // values `take` is given, joined by spaces
};

// Six significant digits without trailing zeros: 0.50 shows as 0.5 and 1234567 as 1.23457e+06.
// Good for messages, too coarse for values to compute with.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string Describe(const RealOption& r) { return "a number from " + Number(r.low) + " to " + Number(r.high); }

constexpr double MillimetresPerInch = 25.4;

// "WxH" and a unit, "in" or "mm": the print's size in inches.
bool ParsePrintSize(const std::string& text, double& width, double& height) {
  // With fewer than two characters the subtraction below would wrap round and substr would throw.
  // Three characters are still too few for a size, but the later steps refuse those.
  if (text.size() < 3) return false;
  const std::string unit = text.substr(text.size() - 2);
  if (unit != "in" && unit != "mm") return false;
  const std::string size = text.substr(0, text.size() - 2);
  // "10x8in" leaves "10x8", split at index 2 into 10 and 8. A second x stays in the height's text,
  // where ParseNumber refuses it.
  const size_t x = size.find('x');
  if (x == std::string::npos || !ParseNumber(size.substr(0, x), width) || !ParseNumber(size.substr(x + 1), height))
    return false;
  // ParseNumber lets zero and negative numbers through, so they are refused here.
  if (!(width > 0 && height > 0)) return false;
  if (unit == "mm") {
    // "254x127mm" becomes 10 by 5 inches, so that what follows multiplies by dots per inch
    // whatever the unit was.
    width /= MillimetresPerInch;
    height /= MillimetresPerInch;
  }
  return true;
}

// What a command line holds beyond the composer's state while it is read.
struct PrintRequest {
  // Zero means --lpi was not given, which works because its range starts at 1.
  double lpi = 0;
  double widthInches = 0, heightInches = 0;
  // Kept as typed for the error message; being non-empty is also the sign that --print-size was
  // given.
  std::string sizeText;
  // The composer's state cannot tell a default from the same value typed by the user. These marks
  // let ApplyPrint fill in what was left open and refuse a --pitch beside --lpi.
  bool slantGiven = false, pitchGiven = false, grainGiven = false;
};
// File-wide because the setters in the table are plain function pointers that receive the
// ComposerState and nothing else.
PrintRequest Print;  // reset by each ParseCommandLine

// Options whose handling ends here must also be named in ChoosesAnySlant, which has to know the
// renderer before the options are read.
void ChooseAnySlant(ComposerState& s) { s.anySlant = 1; }

constexpr double MaxSlant = SlantLimit, MaxPhase = PhaseLimit;
// TakePitchTest's message spells this number out, so the two change together.
constexpr double MaxPitchTestBands = 200;

std::string TakeDepthFile(CommandLine& c, const std::string& value) {
  c.depth.file = value;
  // The parser calls take with an empty string to get the wording for a missing value, so a
  // handler that needs a value has to refuse "" and say what it expects.
  return value.empty() ? "a depth picture" : "";
}
std::string TakeRgbd(CommandLine& c, const std::string&) {
  c.depth.rgbd = true;
  return "";
}
std::string TakeDepthNear(CommandLine& c, const std::string& value) {
  if (value != "black" && value != "white") return "black or white";
  // Assigned for both words, so the last --depth-near given decides.
  c.depth.nearBlack = value == "black";
  return "";
}
std::string TakeDepthViews(CommandLine& c, const std::string& value) {
  // The number is written before its range is tested. That does no harm, since a refusal makes the
  // parser return a new record. The limit is spelt out in this message, in the table's help and in
  // the check against --view-num, so a change of MaxDepthViews must reach those texts too.
  int& v = c.depth.views;
  return ParseInt(value, v) && v >= 2 && v <= MaxDepthViews ? "" : "a whole number from 2 to 256";
}
std::string TakeDepthStrength(CommandLine& c, const std::string& value) {
  double& v = c.depth.strength;
  return ParseNumber(value, v) && v >= 0 && v <= MaxDepthStrength ? "" : "a number from 0 to 1000";
}
std::string TakeDepthFocus(CommandLine& c, const std::string& value) {
  double& v = c.depth.focus;
  return ParseNumber(value, v) && v >= 0 && v <= 1 ? "" : "a number from 0 to 1";
}

std::string TakeGrain(CommandLine& c, const std::string& value) {
  if (value != "subpixel" && value != "pixel") return "subpixel or pixel";
  c.start.pixelGrain = value == "pixel" ? 1 : 0;
  // Keeps ApplyPrint from turning a pitch test to pixel grain when the user asked for subpixel.
  // Either word selects the any-slant renderer.
  Print.grainGiven = true;
  ChooseAnySlant(c.start);
  return "";
}
std::string TakePrintSize(CommandLine&, const std::string& value) {
  // The size in pixels has to wait for ApplyPrint, because --dpi may still follow.
  Print.sizeText = value;
  return ParsePrintSize(value, Print.widthInches, Print.heightInches) ? "" : "a size WxH followed by in or mm, such as 10x8in";
}
std::string TakePitchTest(CommandLine& c, const std::string& values) {
  PitchTest& t = c.pitchTest;
  // For "8 10 0.5" the spaces are at 1 and 4, giving FROM 8, TO 10 and STEP 0.5. When there is no
  // first space b stays npos too; npos + 1 would wrap to 0 and search from the start. A space
  // inside one of the arguments ends up in the step's text, which then does not parse.
  const size_t a = values.find(' '), b = a == std::string::npos ? a : values.find(' ', a + 1);
  const bool parsed = b != std::string::npos && ParseNumber(values.substr(0, a), t.from) &&
                      ParseNumber(values.substr(a + 1, b - a - 1), t.to) && ParseNumber(values.substr(b + 1), t.step);
  // From 1 to 200 by 1 is 199 / 1 + 1 = 200 bands and passes; to 201 is refused. The slack of 1e-9
  // is the one Bands uses, so rounding cannot refuse a chart of exactly 200. Counting in double
  // first also keeps a tiny step from overflowing the int that Bands returns.
  if (!parsed || !(t.from > 0 && t.to >= t.from && t.step > 0) || (t.to - t.from) / t.step + 1 > MaxPitchTestBands + 1e-9) {
    t = PitchTest{};
    return "three numbers FROM TO STEP, pitches greater than 0 with FROM no more than TO, STEP greater than 0,"
           " at most 200 bands";
  }
  ChooseAnySlant(c.start);
  return "";
}

// Help text that runs on starts its next line with 18 spaces, the column HelpLine pads to, and
// ends in ", " or a line break where a range is added after it. Options such as --pitch, --views
// and -o are not here: the parser matches them by name before it searches the table, and UsageText
// adds their lines.
constexpr Option Options[] = {
    {"--pic-num", "N", "views side by side in the source, ", CountRange, StartTuned<&ComposerState::pic_num>,
     TunedDefault<&ComposerState::pic_num>, nullptr},  // upper limit: see MostViews
    {"--view-num", "N", "views under one lens, ", CountRange, StartTuned<&ComposerState::view_num>,
     TunedDefault<&ComposerState::view_num>, nullptr},
    {"--width", "W", "output width in pixels, ", WidthRange, StartTuned<&ComposerState::width>,
     TunedDefault<&ComposerState::width>, nullptr},
    {"--height", "H", "output height in pixels, ", HeightRange, StartTuned<&ComposerState::height>,
     TunedDefault<&ComposerState::height>, nullptr},
    {"--beta", nullptr, "the Beta renderer instead of the stable one", {}, nullptr, nullptr,
     [](ComposerState& s) { s.betaRenderer = 1; }},
    {"--normal", nullptr, "normal lenticular mode (mirrored views) instead of reverse", {}, nullptr, nullptr,
     [](ComposerState& s) { s.lenticularNormal = 1; }},
    {"--no-aa", nullptr, "no anti-aliasing at the stripe boundaries", {}, nullptr, nullptr,
     [](ComposerState& s) { s.AA = 0; }},
    {"--gap", "N", "black sub-pixels at the start of every stripe, ", {0, MaxShift}, StartPlain<&ComposerState::gap>,
     PlainDefault<&ComposerState::gap>, nullptr},
    {"--pos", "N", "shift of every view but the first, in sub-pixels,\n", {-MaxShift, MaxShift},
     StartPlain<&ComposerState::pos>, PlainDefault<&ComposerState::pos>, nullptr},
    {"--bgr", nullptr, "the panel's sub-pixels run blue-green-red from the left", {}, nullptr, nullptr,
     [](ComposerState& s) { s.bgr = 1; }},
    {"--lock-to-screen", nullptr, "anchor the lens grid to the screen, not to the\n"
     "                  output window (key L in the output window turns it on and off)", {}, nullptr, nullptr,
     [](ComposerState& s) { s.lockToScreen = 1; }},
    {"--threads", "N", "threads that share each frame's work (the processor count\n"
     "                  by default), ", {1, MaxFrameThreads}, StartPlain<&ComposerState::threads>, DefaultFrameThreads,
     nullptr},
    {"--depth", "FILE", "the depth map of the one picture: grey, 8 or 16 bits,\n"
     "                  white near", {}, nullptr, nullptr, nullptr, TakeDepthFile},
    {"--rgbd", nullptr, "the picture holds its colour in its left half and its\n"
     "                  depth map in its right half", {}, nullptr, nullptr, nullptr, TakeRgbd},
    {"--depth-near", "black|white", "which end of the depth map is near [white]", {}, nullptr, nullptr, nullptr,
     TakeDepthNear},
    {"--depth-views", "N", "views made from the depth, 2 to 256 [View_num]", {}, nullptr, nullptr, nullptr,
     TakeDepthViews},
    {"--depth-strength", "PX", "pixels between the outer views at the nearest depth,\n"
     "                  0 to 1000 [20] (keys D and A in the output window step it)", {}, nullptr, nullptr, nullptr,
     TakeDepthStrength},
    {"--depth-focus", "F", "the depth (0 far to 1 near) at the sheet's plane, 0 to 1\n"
     "                  [0.5] (keys N and F in the output window step it)", {}, nullptr, nullptr, nullptr,
     TakeDepthFocus},
    {"--slant", "S", "the any-slant renderer, its lenses moving S sub-pixel columns\n"
     "                  right per row down (0: vertical lenses), ", {}, nullptr, nullptr, nullptr, nullptr,
     {-MaxSlant, MaxSlant, [](ComposerState& s, double v) { s.slant = v; ChooseAnySlant(s); Print.slantGiven = true; }, "1"}},
    {"--phase", "F", "the any-slant renderer, its grid moved left by F sub-pixels\n"
     "                  (pixels at pixel grain), ", {}, nullptr, nullptr, nullptr, nullptr,
     {-MaxPhase, MaxPhase, [](ComposerState& s, double v) { s.phase = v; ChooseAnySlant(s); }, "0"}},
    {"--grain", "G", "the any-slant renderer at subpixel or pixel grain (each pixel\n"
     "                  one view; pitch and phase count pixels) [subpixel]", {}, nullptr, nullptr, nullptr, TakeGrain},
    {"--dpi", "D", "the printer's dots per inch, written into the PNG; with --lpi\n"
     "                  a print: pitch D / L pixels, pixel grain, slant 0 unless given,\n", {}, nullptr, nullptr, nullptr,
     nullptr, {10, 10000, [](ComposerState& s, double v) { s.dpi = v; }, "none"}},
    {"--lpi", "L", "lenses per inch of the print's sheet (needs --dpi), ", {}, nullptr, nullptr, nullptr,
     nullptr, {1, 1000, [](ComposerState&, double v) { Print.lpi = v; }, "none"}},
    {"--print-size", "WxH", "the print's size in in or mm (10x8in, 254x203mm): the\n"
     "                  output is that times --dpi, which it needs", {}, nullptr, nullptr, nullptr, TakePrintSize},
    {"--pitch-test", "FROM TO STEP", "render a chart of one labelled band per pitch\n"
     "                  (FROM to TO, STEP apart) instead of sources", {}, nullptr, nullptr, nullptr, TakePitchTest,
     {}, 3},
    {"--calibrate", nullptr, "start with a source of its own: each view a numbered flat\n"
     "                  colour, one colour over the panel from one eye when the grid is right", {}, nullptr, nullptr,
     [](ComposerState& s) { s.calibrate = 1; }},
};

// Whether the any-slant renderer is asked for, wherever its options stand:
// its renders without windows go up to MaxPrintSize.
bool ChoosesAnySlant(const std::vector<std::string>& args) {
  // Runs before any value is read, so that a --width standing before --slant is already held to
  // the larger limit. Arguments after "--" are picture names and do not count.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    // These must stay the options that lead to ChooseAnySlant. One left out would still select the
    // renderer, but sizes would be checked against the smaller limits. The test for "=" catches
    // "--slant=0" without taking a longer name that merely begins the same.
    for (const char* name : {"--slant", "--phase", "--grain", "--lpi", "--pitch-test"})
      if (arg == name || arg.rfind(std::string(name) + "=", 0) == 0) return true;
  }
  return false;
}

// Whether the command renders without windows, wherever --render stands.
bool RendersWithoutWindows(const std::vector<std::string>& args, bool renderOnly) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    // An exact match, since --render takes no value.
    if (arg == "--render") return true;
  }
  return renderOnly;
}

// A size shown in windows is limited by the screen (the start's ranges), one
// rendered without them by what a panel can be.
// The any-slant renderer needs no working image without windows, so its
// prints go further.
IntRange SizeRange(const Tuned<int>& size, int renderHigh, bool render, bool anySlant) {
  return render ? IntRange{1, anySlant ? MaxPrintSize : renderHigh} : size.range;
}

IntRange OptionRange(const Option& o, const ComposerState& s, bool render, bool anySlant) {
  // The setter's address serves as the option's identity: each member gives its own StartTuned
  // function. The table's fixed range for these two is passed over in favour of one that depends
  // on the screen or the renderer.
  if (o.setValue == StartTuned<&ComposerState::width>) return SizeRange(s.width, MaxRenderWidth, render, anySlant);
  if (o.setValue == StartTuned<&ComposerState::height>) return SizeRange(s.height, MaxRenderHeight, render, anySlant);
  return o.range;
}

// One option's lines of --help: its name and value, padded, then the text.
std::string HelpLine(const std::string& nameAndValue, const std::string& text) {
  std::string line = "  " + nameAndValue;
  // Text starts in column 18: "--gap N" has 7 characters and gets 9 spaces after the 2 in front. A
  // name of 16 or more gets a single space and pushes its text to the right.
  line.append(nameAndValue.size() < 16 ? 16 - nameAndValue.size() : 1, ' ');
  return line + text + "\n";
}

std::string OptionHelp(const Option& o) {
  // Tested before take, so --rgbd, which has a take but no value, is listed like a flag.
  if (!o.value) return HelpLine(o.name, o.help);
  if (o.real.set) {
    std::string text = o.help;
    // The range goes on the next line, indented to the column of the text.
    if (!text.empty() && text.back() == '\n') text += std::string(18, ' ');
    return HelpLine(std::string(o.name) + " " + o.value,
                    text + Number(o.real.low) + " to " + Number(o.real.high) + " [" + o.real.start + "]");
  }
  if (o.take) {
    // A long name and value put the text on a line of its own.
    const std::string nameAndValue = std::string(o.name) + " " + o.value;
    // "--grain G" has 9 characters and shares its line with the text; "--depth-near black|white"
    // has 24 and does not.
    if (nameAndValue.size() < 16) return HelpLine(nameAndValue, o.help);
    return "  " + nameAndValue + "\n" + std::string(18, ' ') + o.help + "\n";
  }
  // What remains is a whole-number option, whose defaultValue is called below without a test for
  // null.
  std::string text = o.help;
  if (!text.empty() && text.back() == '\n') text += std::string(18, ' ');
  return HelpLine(std::string(o.name) + " " + o.value,
                  text + RangeHelp(o.range) + " [" + std::to_string(o.defaultValue()) + "]");
}

std::string PitchHelp() {
  char start[32];
  std::snprintf(start, sizeof start, "%g", ComposerState{}.pitch.value);
  return HelpLine("--pitch P", "lens pitch in sub-pixels, " + PitchRangeText + " [" + start + "]");
}

// Starts from a new record, so nothing read before the error reaches the caller.
CommandLine Invalid(std::string message) {
  CommandLine c;
  c.mode = CommandMode::Invalid;
  c.error = std::move(message);
  return c;
}

// --dpi, --lpi and --print-size together, whatever their order: "" or why not.
std::string ApplyPrint(CommandLine& c, bool render, bool anySlant) {
  // Must run after the last option is read, since it relies on the marks in Print and on the final
  // dpi. On a refusal the state may be partly changed, but the caller then drops it.
  ComposerState& s = c.start;
  const PrintRequest& p = Print;
  if (p.lpi > 0) {
    // Zero or less stands for no --dpi, whose own range starts at 10.
    if (s.dpi <= 0) return "--lpi needs --dpi: the pitch is DPI / LPI pixels";
    if (p.pitchGiven) return "--lpi sets the pitch as DPI / LPI: --pitch cannot come with it";
    // 720 dpi over 60 lenses per inch gives a pitch of 12. That counts whole pixels, not
    // sub-pixels, so the grain must change along with it.
    s.pitch.Start(s.dpi / p.lpi);
    s.pixelGrain = 1;
    ChooseAnySlant(s);
    // The default slant is not vertical (--help shows 1), so a print has to set it unless the user
    // did.
    if (!p.slantGiven) s.slant = 0;
  }
  // A pitch test is printed: whole pixels and vertical lenses, unless given.
  if (c.pitchTest.Bands() > 0) {
    if (!p.grainGiven) s.pixelGrain = 1;
    if (!p.slantGiven) s.slant = 0;
  }
  if (!p.sizeText.empty()) {
    if (s.dpi <= 0) return "--print-size needs --dpi: the output is the print's size times DPI";
    const IntRange w = SizeRange(s.width, MaxRenderWidth, render, anySlant);
    const IntRange h = SizeRange(s.height, MaxRenderHeight, render, anySlant);
    // 254x203mm at 300 dpi is 10 by about 7.992 inches, which rounds to 3000 by 2398 pixels.
    const double width = std::round(p.widthInches * s.dpi), height = std::round(p.heightInches * s.dpi);
    // Compared while still double: a large size times a large dpi can exceed int, and the casts
    // below are defined for values within range.
    if (!(width >= w.low && width <= w.high && height >= h.low && height <= h.high))
      return "--print-size: expected a size from " + std::to_string(w.low) + "x" + std::to_string(h.low) + " to " +
             std::to_string(w.high) + "x" + std::to_string(h.high) + " pixels at " + Number(s.dpi) + " dpi (at most " +
             Number(w.high / s.dpi) + "x" + Number(h.high / s.dpi) + "in), got " + Quoted(p.sizeText) + ": " +
             Number(width) + "x" + Number(height) + " pixels";
    // Replaces what --width and --height set, wherever they stood.
    s.width.Start(static_cast<int>(width));
    s.height.Start(static_cast<int>(height));
  }
  return "";
}

}  // namespace

int PitchTest::Bands() const {
  // Written as negations so that a NaN also counts as no chart. Callers take 0 to mean that no
  // pitch test was asked for.
  if (!(step > 0) || !(to >= from)) return 0;
  // Counts both ends. From 1.1 to 1.4 by 0.1 the quotient comes out just under 3 in double;
  // without the slack floor would give 2 and lose the band at 1.4, with it there are 4.
  return static_cast<int>(std::floor((to - from) / step + 1e-9)) + 1;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, bool renderOnly, int screenWidth,
                             int screenHeight) {
  CommandLine c;
  c.start = ComposerState{};
  // Has to follow the reset of c.start and precede the loop: OptionRange reads the ranges kept in
  // the state's width and height.
  SetSizeLimitsForScreen(c.start, screenWidth, screenHeight);
  // Settled before the loop, unlike render below, which turns true when the loop reaches --render.
  // With "--width W --render" the width is thus already checked against the windowless limit.
  const bool rendering = RendersWithoutWindows(args, renderOnly);
  const bool anySlant = ChoosesAnySlant(args);
  // Marks left by an earlier parse would otherwise count as given in this one.
  Print = PrintRequest{};
  bool render = renderOnly, help = false, version = false, haveOutput = false, optionsEnded = false;
  bool picNumGiven = false, jobsGiven = false;
  std::string depthTuning;  // the first --depth-... option given

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are kept as picture names, as is whatever follows "--".
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      c.pictures.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name value" or "--name=value".
    std::string name = arg, inlineValue;
    bool hasInline = false;
    // The first "=" splits, so "--output=a=b.png" yields "a=b.png". Short options have no such
    // form: "-o=x" stays whole and ends as an unknown option.
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
    // Moves i past the value it takes, so the loop does not read it again as an option. The next
    // argument is taken even when it starts with a minus, which is what lets "--pos -3" work; it
    // fails when no argument is left.
    auto takeValue = [&](std::string& value) {
      if (hasInline) {
        value = inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    if (name == "--help" || name == "-h") {
      if (hasInline) return Invalid(name + " takes no value");
      help = true;
      continue;
    }
    if (name == "--version") {
      if (hasInline) return Invalid(name + " takes no value");
      version = true;
      continue;
    }
    if (name == "--views") {
      if (hasInline) return Invalid("--views takes its files after it: --views FILE FILE [FILE...]");
      while (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1][0] == '-')) c.views.push_back(args[++i]);
      // The list runs up to the next argument that starts with "-" and has more after it, so a
      // picture name placed after the views is taken as one more view. The count includes files
      // from an earlier --views.
      if (c.views.size() < 2) return Invalid("--views needs at least two files, one per view");
      continue;
    }
    if (name == "--render") {
      if (hasInline) return Invalid(name + " takes no value");
      render = true;
      continue;
    }
    if (name == "-o" || name == "--output") {
      // The test for empty catches "--output=".
      if (!takeValue(c.output) || c.output.empty()) return Invalid(name + " needs a file or folder to write");
      haveOutput = true;
      continue;
    }
    if (name == "-j" || name == "--jobs") {
      std::string text;
      const IntRange range{1, MostJobs};
      if (!takeValue(text)) return Invalid(name + " needs a value: " + Describe(range));
      if (!ParseInt(text, c.jobs) || c.jobs < range.low || c.jobs > range.high)
        return Invalid(name + ": expected " + Describe(range) + ", got " + Quoted(text));
      jobsGiven = true;
      continue;
    }
    // Left out of UsageText; it does no more than set the mark.
    if (name == RenderWorkerOption) {
      c.renderWorker = true;
      continue;
    }
    // Not in the table because its low bound is excluded and it has no upper one in the message,
    // while a RealOption includes both ends.
    if (name == "--pitch") {
      std::string text;
      if (!takeValue(text)) return Invalid("--pitch needs a value: " + PitchRangeText);
      double v = 0;
      if (!ParsePitch(text, v)) return Invalid("--pitch: expected " + PitchRangeText + ", got " + Quoted(text));
      c.start.pitch.Start(v);
      Print.pitchGiven = true;
      continue;
    }
    bool known = false;
    for (const Option& o : Options) {
      if (name != o.name) continue;
      known = true;
      // Tested before the flag case: --rgbd has no value either, but its setFlag is null.
      if (o.take) {
        std::string text;
        // One "=" cannot carry several values, and takeValue would hand out the same inline text
        // for each of them.
        if (o.takes > 1 && hasInline) return Invalid(name + " takes its values after it: " + name + " " + o.value);
        // Skipped when the option has no value, so take then receives an empty text.
        for (int n = 0; o.value && n < o.takes; ++n) {
          std::string one;
          if (!takeValue(one))
            return Invalid(name + " needs " + (o.takes > 1 ? std::string(o.value) : std::string("a value")) + ": " +
                           o.take(c, ""));
          text += (n ? " " : "") + one;
        }
        if (!o.value && hasInline) return Invalid(name + " takes no value");
        if (const std::string expected = o.take(c, text); !expected.empty())
          return Invalid(name + ": expected " + expected + ", got " + Quoted(text));
        // The dash at the end keeps --depth itself out. The name is held for the check after the
        // loop, since --depth or --rgbd may come later.
        if (name.rfind("--depth-", 0) == 0 && depthTuning.empty()) depthTuning = name;
        break;
      }
      if (!o.value) {
        if (hasInline) return Invalid(name + " takes no value");
        o.setFlag(c.start);
        break;
      }
      if (o.real.set) {
        std::string text;
        if (!takeValue(text)) return Invalid(name + " needs a value: " + Describe(o.real));
        double v = 0;
        if (!ParseNumber(text, v) || v < o.real.low || v > o.real.high)
          return Invalid(name + ": expected " + Describe(o.real) + ", got " + Quoted(text));
        o.real.set(c.start, v);
        break;
      }
      // Looked up for each option rather than read from the table, because the limits of --width
      // and --height depend on the two scans made before the loop.
      const IntRange range = OptionRange(o, c.start, rendering, anySlant);
      std::string text;
      if (!takeValue(text)) return Invalid(name + " needs a value: " + Describe(range));
      int v = 0;
      if (!ParseInt(text, v) || v < range.low || v > range.high)
        return Invalid(name + ": expected " + Describe(range) + ", got " + Quoted(text));
      o.setValue(c.start, v);
      picNumGiven = picNumGiven || name == "--pic-num";
      break;
    }
    if (!known) return Invalid("unknown option " + Quoted(arg) + " (--help lists the options)");
  }

  if (!c.views.empty()) {
    if (!c.pictures.empty())
      return Invalid("--views joins its files into the one source: " + Quoted(c.pictures[0]) + " cannot come with it");
    // Two files make two views side by side. A --pic-num from the user stands, even if it differs
    // from the number of files.
    if (!picNumGiven) c.start.pic_num.Start(static_cast<int>(c.views.size()));
  }

  if (c.depth.Used()) {
    const std::string option = c.depth.rgbd ? "--rgbd" : "--depth";
    if (c.depth.rgbd && !c.depth.file.empty()) return Invalid("--depth and --rgbd cannot come together");
    if (!c.views.empty()) return Invalid(option + " makes the views: --views cannot come with it");
    if (c.pictures.empty()) return Invalid(option + " needs the picture it belongs to");
    // A picture for --rgbd carries its own depth map, so several can be rendered in one go;
    // --depth names a single map and so allows a single picture.
    if (c.pictures.size() > 1 && (!render || !c.depth.rgbd))
      return Invalid(option + " belongs to one picture: " + Quoted(c.pictures[1]) + " cannot come with it");
    // Without --depth-views the count follows --view-num: 8 there makes 8 views, and 1 is raised
    // to 2. That number did not pass TakeDepthViews, hence the limit test that follows.
    const int views = c.depth.views > 0 ? c.depth.views : std::max(2, c.start.view_num.value);
    if (views > MaxDepthViews)
      return Invalid("--depth-views: expected a whole number from 2 to 256, got " + std::to_string(views) +
                     " from --view-num");
    // Replaces any --pic-num given.
    c.start.pic_num.Start(views);
  } else if (!depthTuning.empty()) {
    return Invalid(depthTuning + " needs --depth FILE or --rgbd");
  }

  // The working image must fit the framework's largest image, for the size
  // asked for, wherever the options stood.
  const int most = MostViews(c.start.width, c.start.height);
  // Applies when the count was given or derived from views or depth. The any-slant renderer
  // without windows is exempt, as it needs no working image.
  if ((picNumGiven || !c.views.empty() || c.depth.Used()) && c.start.pic_num > most && !(rendering && anySlant))
    return Invalid((c.depth.Used() ? "--depth-views: expected " : "--pic-num: expected ") + Describe(IntRange{1, most}) + " for a " + std::to_string(c.start.width) + "x" +
                   std::to_string(c.start.height) + " output, got " + std::to_string(c.start.pic_num));

  if (std::string why = ApplyPrint(c, rendering, anySlant); !why.empty()) return Invalid(why);

  // Reached after the checks above, so an unknown option beside --help is still an error. Help
  // comes before version, and both skip the demands below for a source and an output.
  if (help) c.mode = CommandMode::Help;
  else if (version) c.mode = CommandMode::Version;
  else if (render) {
    // A pitch chart and the calibration picture are produced by the command, so an empty source
    // list is then allowed.
    const bool madeHere = c.pitchTest.Bands() > 0 || c.start.calibrate == 1;  // no source needed
    if (c.pictures.empty() && c.views.empty() && !madeHere) return Invalid("--render needs at least one source picture");
    if (!haveOutput) return Invalid("--render needs -o OUT: the file or folder to write");
    c.mode = CommandMode::Render;
  } else if (haveOutput) {
    return Invalid("-o " + Quoted(c.output) + " needs --render");
  } else if (jobsGiven) {
    return Invalid("-j needs --render");
  }
  return c;
}

std::string UsageText(const char* program, bool renderOnly) {
  std::string p = program;
  std::string text;
  if (renderOnly) {
    text = "Usage: " + p + " SOURCE... -o OUT [options]\n"
           "       " + p + " --views FILE FILE [FILE...] -o OUT [options]\n"
           "       " + p + " PICTURE --depth DEPTH -o OUT [options]\n\n"
           "Renders each SOURCE (a PNG or JPEG picture holding its views side by side,\n"
           "or a multi-picture JPEG from a 3D camera) as the lenticular composer does,\n"
           "and writes it as PNG.\n";
  } else {
    text = "Usage: " + p + " [options] [pictures...]\n"
           "       " + p + " --render SOURCE... -o OUT [options]\n"
           "       " + p + " [--render] --views FILE FILE [FILE...] [-o OUT] [options]\n"
           "       " + p + " [--render] PICTURE --depth DEPTH [-o OUT] [options]\n\n"
           "Starts the composer with the pictures open as if dropped on its main window.\n"
           "With --render, renders each SOURCE without opening a window, as \"cap\" would\n"
           "save it right after Start.\n";
  }
  text += "\nOptions (the composer's starting values; defaults in brackets):\n" + PitchHelp();
  // A new table entry appears in the help by itself; the options that the parser matches by name
  // need their lines written by hand around this loop.
  for (const Option& o : Options) text += OptionHelp(o);
  text += "  --views FILE FILE [FILE...]\n"
          "                  the views in separate files, joined side by side into one\n"
          "                  source; --pic-num is then their count unless given\n"
          "  (--width and --height go up to the screen's size where it is larger, and\n"
          "  to " + std::to_string(MaxRenderWidth) + " x " + std::to_string(MaxRenderHeight) + " without windows, " +
          std::to_string(MaxPrintSize) + " x " + std::to_string(MaxPrintSize) + " with the any-slant renderer)\n";
  if (renderOnly) {
    text += "  -o, --output OUT  the .png file to write, or a folder: with several sources\n"
            "                  each is written there as <source name>_lenti.png\n";
  } else {
    text += "  --render        render the sources without windows (needs -o)\n"
            "  -o, --output OUT  the file to write (.png, .bmp, .jpg, .tif or .gif), or a\n"
            "                  folder: with several sources each is written there as\n"
            "                  <source name>_lenti.png\n";
  }
  text += "  -j, --jobs N    sources rendered at once, 1 to " + std::to_string(MostJobs) +
          " [the processor count]\n";
  text += "  --help          this text\n"
          "  --version       the version\n\n"
          "Exit codes: 0 done; 1 some source could not be rendered or written; 2 bad usage.\n";
  return text;
}

std::string VersionText(const char* program) { return std::string(program) + " " + QOR_VersionText + "\n"; }
