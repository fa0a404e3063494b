#include "composer/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "composer/control.h"
#include "qorlib.h"

ComposerState ComposerStart;

namespace {

constexpr int MaxShift = 3 * MaxWidth;  // sub-pixels of the widest row

using IntRange = TunedRange<int>;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Describe(IntRange r) {
  if (r.high == std::numeric_limits<int>::max()) return "a whole number of at least " + std::to_string(r.low);
  return "a whole number from " + std::to_string(r.low) + " to " + std::to_string(r.high);
}

// The range as --help shows it.
std::string RangeHelp(IntRange r) {
  if (r.high == std::numeric_limits<int>::max()) return "at least " + std::to_string(r.low);
  return std::to_string(r.low) + " to " + std::to_string(r.high);
}

const std::string PitchRangeText = "a number greater than " + std::to_string(static_cast<int>(PitchRange.low));

// Whole text, no sign but a leading minus, no spaces: what a person typed is
// taken as it stands or refused.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && !text.empty();
}

bool ParsePitch(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  return error == std::errc{} && stop == end && !text.empty() && std::isfinite(value) && value > PitchRange.low;
}

// The most views whose working image (3 x views x width by height, 32-bit)
// the framework can hold.
int MostViews(int width, int height) {
  const int64_t perView = QOR_ImageBufferBytes(32, 3 * width, height);
  return static_cast<int>(QOR_MaxImageBufferBytes / perView);
}

// The starting value of an option: what it sets, and what --help shows as
// the default (a fresh record's).
template <Tuned<int> ComposerState::*Member>
constexpr void StartTuned(ComposerState& s, int v) { (s.*Member).Start(v); }
template <Tuned<int> ComposerState::*Member>
constexpr int TunedDefault() { return ComposerState{}.*Member; }
template <int ComposerState::*Member>
constexpr void StartPlain(ComposerState& s, int v) { s.*Member = v; }
template <int ComposerState::*Member>
constexpr int PlainDefault() { return ComposerState{}.*Member; }

// The options with a whole-number value and the flags, in --help's order.
struct Option {
  const char* name;
  const char* value;  // the value's name in --help; null for a flag
  const char* help;   // ending in '\n' when the range goes on a line of its own
  IntRange range;
  void (*setValue)(ComposerState&, int);
  int (*defaultValue)();
  void (*setFlag)(ComposerState&);
};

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
};

// One option's lines of --help: its name and value, padded, then the text.
std::string HelpLine(const std::string& nameAndValue, const std::string& text) {
  std::string line = "  " + nameAndValue;
  line.append(nameAndValue.size() < 16 ? 16 - nameAndValue.size() : 1, ' ');
  return line + text + "\n";
}

std::string OptionHelp(const Option& o) {
  if (!o.value) return HelpLine(o.name, o.help);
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

CommandLine Invalid(std::string message) {
  CommandLine c;
  c.mode = CommandMode::Invalid;
  c.error = std::move(message);
  return c;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, bool renderOnly) {
  CommandLine c;
  c.start = ComposerState{};
  bool render = renderOnly, help = false, version = false, haveOutput = false, optionsEnded = false;
  bool picNumGiven = false;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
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
    if (name == "--render") {
      if (hasInline) return Invalid(name + " takes no value");
      render = true;
      continue;
    }
    if (name == "-o" || name == "--output") {
      if (!takeValue(c.output) || c.output.empty()) return Invalid(name + " needs a file or folder to write");
      haveOutput = true;
      continue;
    }
    if (name == "--pitch") {
      std::string text;
      if (!takeValue(text)) return Invalid("--pitch needs a value: " + PitchRangeText);
      double v = 0;
      if (!ParsePitch(text, v)) return Invalid("--pitch: expected " + PitchRangeText + ", got " + Quoted(text));
      c.start.pitch.Start(v);
      continue;
    }
    bool known = false;
    for (const Option& o : Options) {
      if (name != o.name) continue;
      known = true;
      if (!o.value) {
        if (hasInline) return Invalid(name + " takes no value");
        o.setFlag(c.start);
        break;
      }
      std::string text;
      if (!takeValue(text)) return Invalid(name + " needs a value: " + Describe(o.range));
      int v = 0;
      if (!ParseInt(text, v) || v < o.range.low || v > o.range.high)
        return Invalid(name + ": expected " + Describe(o.range) + ", got " + Quoted(text));
      o.setValue(c.start, v);
      picNumGiven = picNumGiven || name == "--pic-num";
      break;
    }
    if (!known) return Invalid("unknown option " + Quoted(arg) + " (--help lists the options)");
  }

  // The working image must fit the framework's largest image, for the size
  // asked for, wherever the options stood.
  const int most = MostViews(c.start.width, c.start.height);
  if (picNumGiven && c.start.pic_num > most)
    return Invalid("--pic-num: expected " + Describe({1, most}) + " for a " + std::to_string(c.start.width) + "x" +
                   std::to_string(c.start.height) + " output, got " + std::to_string(c.start.pic_num));

  if (help) c.mode = CommandMode::Help;
  else if (version) c.mode = CommandMode::Version;
  else if (render) {
    if (c.pictures.empty()) return Invalid("--render needs at least one source picture");
    if (!haveOutput) return Invalid("--render needs -o OUT: the file or folder to write");
    c.mode = CommandMode::Render;
  } else if (haveOutput) {
    return Invalid("-o " + Quoted(c.output) + " needs --render");
  }
  return c;
}

std::string UsageText(const char* program, bool renderOnly) {
  std::string p = program;
  std::string text;
  if (renderOnly) {
    text = "Usage: " + p + " SOURCE... -o OUT [options]\n\n"
           "Renders each SOURCE (a PNG or JPEG picture holding its views side by side)\n"
           "as the lenticular composer does, and writes it as PNG.\n";
  } else {
    text = "Usage: " + p + " [options] [pictures...]\n"
           "       " + p + " --render SOURCE... -o OUT [options]\n\n"
           "Starts the composer with the pictures open as if dropped on its main window.\n"
           "With --render, renders each SOURCE without opening a window, as \"cap\" would\n"
           "save it right after Start.\n";
  }
  text += "\nOptions (the composer's starting values; defaults in brackets):\n" + PitchHelp();
  for (const Option& o : Options) text += OptionHelp(o);
  if (renderOnly) {
    text += "  -o, --output OUT  the .png file to write, or a folder: with several sources\n"
            "                  each is written there as <source name>_lenti.png\n";
  } else {
    text += "  --render        render the sources without windows (needs -o)\n"
            "  -o, --output OUT  the file to write (.png, .bmp, .jpg, .tif or .gif), or a\n"
            "                  folder: with several sources each is written there as\n"
            "                  <source name>_lenti.png\n";
  }
  text += "  --help          this text\n"
          "  --version       the version\n\n"
          "Exit codes: 0 done; 1 some source could not be rendered or written; 2 bad usage.\n";
  return text;
}

std::string VersionText(const char* program) { return std::string(program) + " " + QOR_VERSION + "\n"; }
