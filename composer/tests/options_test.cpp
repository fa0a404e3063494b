/*
 * Feeds argument lists to ParseCommandLine and checks the CommandLine that comes back: its mode,
 * its error text, its file lists and the ComposerState in start. Refused commands are compared by
 * their whole message, so the wording and the printed ranges are part of what is tested. The
 * second argument tells the parser whether it serves the command that only renders, and the
 * optional third and fourth give the screen's width and height. UsageText and VersionText are
 * checked too, and the ranges printed by the help are fed back to the parser so that the two
 * cannot drift apart.
 */
#include "composer/options.h"

#include <gtest/gtest.h>

#include <regex>

#include "composer/frame_threads.h"
#include "qorlib.h"

namespace {

using Args = std::vector<std::string>;

// The numeric defaults are read from a fresh ComposerState rather than written out, so a new
// default needs no edit here. The switches are spelled out because their starting values matter by
// themselves: AA starts on and the others off.
TEST(CommandLineOptions, NoOptionsStartFromTheDefaultsWithThePicturesOpen) {
  const CommandLine c = ParseCommandLine({"left.png", "right.jpg"}, false);
  ASSERT_EQ(c.mode, CommandMode::Windows) << c.error;
  EXPECT_EQ(c.pictures, (Args{"left.png", "right.jpg"}));
  const ComposerState d{};
  EXPECT_EQ(c.start.pitch, d.pitch);
  EXPECT_EQ(c.start.width, d.width);
  EXPECT_EQ(c.start.height, d.height);
  EXPECT_EQ(c.start.pic_num, d.pic_num);
  EXPECT_EQ(c.start.view_num, d.view_num);
  EXPECT_EQ(c.start.AA, 1);
  EXPECT_EQ(c.start.lenticularNormal, 0);
  EXPECT_EQ(c.start.betaRenderer, 0);
  EXPECT_EQ(c.start.gap, 0);
  EXPECT_EQ(c.start.pos, 0);
  EXPECT_EQ(c.start.bgr, 0);
}

// Mixes both ways of giving a value, "--width=640" and "--height 300", with a picture between
// options. "-3" must be taken as the value of --pos although it begins with a dash, and after "--"
// even "--odd name.png" is a picture.
TEST(CommandLineOptions, ValuesSetTheWorkingFieldAndAdoptedCopies) {
  const CommandLine c = ParseCommandLine({"--pitch", "18.125", "pair.png", "--width=640", "--height", "300",
                                          "--pic-num", "3", "--view-num=4", "--gap", "2", "--pos", "-3", "--beta",
                                          "--normal", "--no-aa", "--bgr", "--", "--odd name.png"},
                                         false);
  ASSERT_EQ(c.mode, CommandMode::Windows) << c.error;
  EXPECT_EQ(c.pictures, (Args{"pair.png", "--odd name.png"}));
  const ComposerState& s = c.start;
  EXPECT_EQ(s.pitch, 18.125);
  // An edited value is held three times: the working value, field and adopted. An option has to
  // set all of them, or the start would hold two different pitches at once.
  EXPECT_EQ(s.pitch.field, 18.125);
  EXPECT_EQ(s.pitch.adopted, 18.125);
  // The int vectors turn each copy into a plain number, so one expectation compares all three and
  // a failure prints them together.
  EXPECT_EQ((std::vector<int>{s.width, s.width.field, s.width.adopted}), (std::vector<int>{640, 640, 640}));
  EXPECT_EQ((std::vector<int>{s.height, s.height.field, s.height.adopted}), (std::vector<int>{300, 300, 300}));
  EXPECT_EQ((std::vector<int>{s.pic_num, s.pic_num.field, s.pic_num.adopted}), (std::vector<int>{3, 3, 3}));
  EXPECT_EQ((std::vector<int>{s.view_num, s.view_num.field, s.view_num.adopted}), (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(s.gap, 2);
  EXPECT_EQ(s.pos, -3);
  EXPECT_EQ(s.betaRenderer, 1);
  EXPECT_EQ(s.lenticularNormal, 1);
  EXPECT_EQ(s.AA, 0);
  EXPECT_EQ(s.bgr, 1);
}

// The ends of the ranges themselves must be accepted. 5760 is 3 * 1920, the bound for --gap and,
// with either sign, for --pos. 37 is the largest --pic-num at 1920x1240; the refusal of 38 at that
// size is tested further down.
TEST(CommandLineOptions, LimitsAreInclusive) {
  const CommandLine c = ParseCommandLine({"--width", "1920", "--height", "1240", "--pic-num", "37", "--gap",
                                          "5760", "--pos", "-5760", "--pitch", "1e-3"},
                                         false);
  ASSERT_EQ(c.mode, CommandMode::Windows) << c.error;
  EXPECT_EQ(c.start.pic_num, 37);
  // The smallest output together with the largest 32-bit int: --view-num has no upper limit tied
  // to the output size. One more, 2147483648, is refused as a bad value instead of wrapping round.
  EXPECT_EQ(ParseCommandLine({"--width", "1", "--height", "1", "--view-num", "2147483647"}, false).mode,
            CommandMode::Windows);
}

// In the state 0 means that no count was given, so it is not a count to run with. The help prints
// the actual number in brackets, which depends on the machine, so the expected text is built from
// DefaultFrameThreads().
TEST(CommandLineOptions, ThreadsDefaultToOnePerProcessor) {
  EXPECT_EQ(ParseCommandLine({}, false).start.threads, 0);
  EXPECT_EQ(ParseCommandLine({"--threads", "3"}, false).start.threads, 3);
  EXPECT_EQ(ParseCommandLine({"--render", "a.png", "-o", "b.png", "--threads=1"}, true).start.threads, 1);
  EXPECT_NE(UsageText("lenticular-render", true).find("[" + std::to_string(DefaultFrameThreads()) + "]"),
            std::string::npos);
}

// A flag is refused when a value is attached, even "=1", so the error is checked as well as the
// two states.
TEST(CommandLineOptions, LockToScreenIsAFlag) {
  EXPECT_EQ(ParseCommandLine({}, false).start.lockToScreen, 0);
  EXPECT_EQ(ParseCommandLine({"--lock-to-screen", "a.png"}, false).start.lockToScreen, 1);
  EXPECT_EQ(ParseCommandLine({"--lock-to-screen=1"}, false).error, "--lock-to-screen takes no value");
}

TEST(CommandLineOptions, SizeLimitsFollowTheScreenAndTheRender) {
  // A screen no larger than the limits changes nothing.
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1920, 1080}, std::pair{1280, 1240}}) {
    // 1921 is one past the built-in width, so it is refused unless the screen raises the limit.
    // 0x0 and 1280x1240 reach neither limit's far side, and a 1080 high screen does not lower the
    // height limit to 1080.
    const CommandLine c = ParseCommandLine({"--width", "1921"}, false, w, h);
    EXPECT_EQ(c.error, "--width: expected a whole number from 1 to 1920, got '1921'");
    EXPECT_EQ(ParseCommandLine({}, false, w, h).start.height.range.high, 1240);
  }
  // A larger one is the limit, in both directions alone.
  CommandLine c = ParseCommandLine({"--width", "3840", "--height", "2160"}, false, 3840, 2160);
  ASSERT_EQ(c.mode, CommandMode::Windows) << c.error;
  // The limit that was applied travels with the value in range.high, so later users of the state
  // see the same bounds as the parser.
  EXPECT_EQ(c.start.width.range.high, 3840);
  EXPECT_EQ(c.start.height.range.high, 2160);
  EXPECT_EQ(ParseCommandLine({"--height", "2161"}, false, 3840, 2160).error,
            "--height: expected a whole number from 1 to 2160, got '2161'");
  // Each direction takes the larger of the built-in limit and the screen: 2560x1000 gives a width
  // up to max(1920, 2560) = 2560 and a height up to max(1240, 1000) = 1240.
  EXPECT_EQ(ParseCommandLine({"--width", "2561"}, false, 2560, 1000).error,
            "--width: expected a whole number from 1 to 2560, got '2561'");
  EXPECT_EQ(ParseCommandLine({"--height", "1241"}, false, 2560, 1000).error,
            "--height: expected a whole number from 1 to 1240, got '1241'");
  // Without windows: up to 7680 x 4320 on any screen, wherever --render stands.
  for (bool renderOnly : {false, true}) {
    // --render comes after the sizes here, so the parser has to know of it before it judges them;
    // judged strictly from left to right, 7680 would be refused against the screen's limit.
    c = ParseCommandLine({"--width", "7680", "--height", "4320", "a.png", "--render", "-o", "x.png"}, renderOnly);
    ASSERT_EQ(c.mode, CommandMode::Render) << c.error;
    EXPECT_EQ(c.start.width, 7680);
    EXPECT_EQ(ParseCommandLine({"--render", "--width", "7681", "a.png", "-o", "x.png"}, renderOnly).error,
              "--width: expected a whole number from 1 to 7680, got '7681'");
    EXPECT_EQ(ParseCommandLine({"--render", "--height", "4321", "a.png", "-o", "x.png"}, renderOnly).error,
              "--height: expected a whole number from 1 to 4320, got '4321'");
  }
  // At the largest size the working image holds two views, not three.
  EXPECT_EQ(ParseCommandLine({"--render", "--width", "7680", "--height", "4320", "--pic-num", "3", "a.png", "-o", "x.png"}, true)
                .error,
            "--pic-num: expected a whole number from 1 to 2 for a 7680x4320 output, got 3");
}

TEST(CommandLineOptions, RefusalsNameTheOptionAndWhatItAccepts) {
  struct Case {
    Args args;
    const char* message;
  };
  // The first rows sit just past an end of a range or are not numbers throughout: "80x" and " 80"
  // show that the whole text must be the number. An empty value, as in "--width=", gets the
  // "expected" message, while an option with nothing after it gets "needs a value". The later rows
  // break rules between options, such as -o or -j without --render.
  const Case cases[] = {
      {{"--width", "1921"}, "--width: expected a whole number from 1 to 1920, got '1921'"},
      {{"--width", "0"}, "--width: expected a whole number from 1 to 1920, got '0'"},
      {{"--width", "80x"}, "--width: expected a whole number from 1 to 1920, got '80x'"},
      {{"--width", " 80"}, "--width: expected a whole number from 1 to 1920, got ' 80'"},
      {{"--width="}, "--width: expected a whole number from 1 to 1920, got ''"},
      {{"--height", "1241"}, "--height: expected a whole number from 1 to 1240, got '1241'"},
      // A --render after "--" is a picture's name: the size stays the screen's.
      {{"--width", "3000", "a.png", "--", "--render"}, "--width: expected a whole number from 1 to 1920, got '3000'"},
      {{"--pic-num", "0"}, "--pic-num: expected a whole number of at least 1, got '0'"},
      {{"--view-num", "-2"}, "--view-num: expected a whole number of at least 1, got '-2'"},
      {{"--view-num", "2147483648"}, "--view-num: expected a whole number of at least 1, got '2147483648'"},
      {{"--gap", "-1"}, "--gap: expected a whole number from 0 to 5760, got '-1'"},
      {{"--pos", "5761"}, "--pos: expected a whole number from -5760 to 5760, got '5761'"},
      {{"--pitch", "abc"}, "--pitch: expected a number greater than 0, got 'abc'"},
      {{"--pitch", "0"}, "--pitch: expected a number greater than 0, got '0'"},
      {{"--pitch", "-1"}, "--pitch: expected a number greater than 0, got '-1'"},
      {{"--pitch", "nan"}, "--pitch: expected a number greater than 0, got 'nan'"},
      {{"--pitch", "inf"}, "--pitch: expected a number greater than 0, got 'inf'"},
      {{"--pitch", "17,33"}, "--pitch: expected a number greater than 0, got '17,33'"},
      {{"--pitch"}, "--pitch needs a value: a number greater than 0"},
      {{"--pos"}, "--pos needs a value: a whole number from -5760 to 5760"},
      // Checked against the size, wherever the size stands.
      {{"--pic-num", "38", "--width", "1920", "--height", "1240"},
       "--pic-num: expected a whole number from 1 to 37 for a 1920x1240 output, got 38"},
      {{"--beta=1"}, "--beta takes no value"},
      {{"--pitch-"}, "unknown option '--pitch-' (--help lists the options)"},
      {{"-x"}, "unknown option '-x' (--help lists the options)"},
      {{"-o", "out.png"}, "-o 'out.png' needs --render"},
      {{"--render", "-o", "out.png"}, "--render needs at least one source picture"},
      {{"--render", "a.png"}, "--render needs -o OUT: the file or folder to write"},
      {{"--render", "a.png", "-o"}, "-o needs a file or folder to write"},
      {{"--render", "a.png", "-o", "x", "-j", "0"}, "-j: expected a whole number from 1 to 64, got '0'"},
      {{"--render", "a.png", "-o", "x", "--jobs=65"}, "--jobs: expected a whole number from 1 to 64, got '65'"},
      {{"--render", "a.png", "-o", "x", "-j"}, "-j needs a value: a whole number from 1 to 64"},
      {{"-j", "4", "a.png"}, "-j needs --render"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the message
  // identifies the row.
  for (const Case& c : cases) {
    // False matters for the rows that say "needs --render": for the render-only command rendering
    // is already implied.
    const CommandLine got = ParseCommandLine(c.args, false);
    EXPECT_EQ(got.mode, CommandMode::Invalid) << c.message;
    EXPECT_EQ(got.error, c.message);
  }
}

TEST(CommandLineOptions, RenderTakesSourcesAndOutputInAnyOrder) {
  CommandLine c = ParseCommandLine({"a.png", "--pitch", "20", "--render", "b.png", "-o", "out"}, false);
  ASSERT_EQ(c.mode, CommandMode::Render) << c.error;
  EXPECT_EQ(c.pictures, (Args{"a.png", "b.png"}));
  EXPECT_EQ(c.output, "out");
  EXPECT_EQ(c.start.pitch, 20);
  // 0 stands for "not given", as it does for threads; -j itself accepts 1 to 64, so the two cannot
  // be confused.
  EXPECT_EQ(c.jobs, 0) << "the processor count";
  EXPECT_FALSE(c.renderWorker);
  // RenderWorkerOption is accepted like any other flag and sets renderWorker, but the help must
  // not mention it, which the search below checks.
  c = ParseCommandLine({RenderWorkerOption, "a.png", "-j", "3", "-o", "out"}, true);
  ASSERT_EQ(c.mode, CommandMode::Render) << c.error;
  EXPECT_EQ(c.jobs, 3);
  EXPECT_TRUE(c.renderWorker);
  EXPECT_EQ(UsageText("lenticular", false).find(RenderWorkerOption), std::string::npos);

  // The native command needs no --render, and takes it all the same.
  c = ParseCommandLine({"a.png", "--output=x.png"}, true);
  ASSERT_EQ(c.mode, CommandMode::Render) << c.error;
  EXPECT_EQ(c.output, "x.png");
  EXPECT_EQ(ParseCommandLine({"--render", "a.png", "-o", "x.png"}, true).mode, CommandMode::Render);
  EXPECT_EQ(ParseCommandLine({"a.png"}, true).error, "--render needs -o OUT: the file or folder to write");
}

// --views takes the file names that follow it up to the next option. Their number becomes pic_num
// in all three copies, unless --pic-num is given.
TEST(CommandLineOptions, ViewsAreOneSourceWhosePicNumIsTheirCount) {
  CommandLine c = ParseCommandLine({"--views", "l.png", "m.png", "r.png", "--pitch", "20"}, false);
  ASSERT_EQ(c.mode, CommandMode::Windows) << c.error;
  EXPECT_EQ(c.views, (Args{"l.png", "m.png", "r.png"}));
  EXPECT_TRUE(c.pictures.empty());
  EXPECT_EQ(c.start.pic_num, 3);
  EXPECT_EQ(c.start.pic_num.field, 3);
  EXPECT_EQ(c.start.pic_num.adopted, 3);
  // --pic-num wins, wherever it stands.
  for (const Args& args : {Args{"--pic-num", "4", "--views", "l.png", "r.png"}, Args{"--views", "l.png", "r.png", "--pic-num", "4"}}) {
    // Both orders get as far as the missing output, so neither is refused for combining the
    // options. The resulting 4 is read from the complete command that follows.
    c = ParseCommandLine(args, true);
    EXPECT_EQ(c.error, "--render needs -o OUT: the file or folder to write");
  }
  c = ParseCommandLine({"--views", "l.png", "r.png", "--pic-num", "4", "-o", "x.png"}, true);
  ASSERT_EQ(c.mode, CommandMode::Render) << c.error;
  EXPECT_EQ(c.start.pic_num, 4);
  EXPECT_EQ(ParseCommandLine({"--render", "--views", "l.png", "r.png", "-o", "x.png"}, false).mode, CommandMode::Render);

  EXPECT_EQ(ParseCommandLine({"--views", "l.png"}, false).error, "--views needs at least two files, one per view");
  // --pitch ends the list after l.png, so r.png does not count as a second view. The message about
  // the count is the one given, not the one about stray pictures.
  EXPECT_EQ(ParseCommandLine({"--views", "l.png", "--pitch", "20", "r.png"}, false).error,
            "--views needs at least two files, one per view");
  // Pictures named before --views clash with it too, and the message quotes the picture.
  EXPECT_EQ(ParseCommandLine({"a.png", "--views", "l.png", "r.png"}, false).error,
            "--views joins its files into the one source: 'a.png' cannot come with it");
}

TEST(CommandLineOptions, HelpAndVersionNeedNothingElse) {
  EXPECT_EQ(ParseCommandLine({"--help"}, false).mode, CommandMode::Help);
  // --render without a source or an output would be refused by itself; a request for help is
  // answered before such completeness is demanded.
  EXPECT_EQ(ParseCommandLine({"--render", "-h"}, false).mode, CommandMode::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}, true).mode, CommandMode::Version);
  // A bad option still wins: the command would not do what was asked.
  EXPECT_EQ(ParseCommandLine({"--help", "--width", "0"}, false).mode, CommandMode::Invalid);
  EXPECT_EQ(VersionText("lenticular"), std::string("lenticular ") + QOR_VersionText + "\n");
  EXPECT_NE(UsageText("lenticular", false).find("--render SOURCE... -o OUT"), std::string::npos);
}

// --help shows the ranges the parser applies: both ends of each are taken,
// and the value just beyond either end is refused.
TEST(CommandLineOptions, HelpShowsTheRangesTheParserApplies) {
  // Default screen arguments are used for the help and for the parsing below, so both work from
  // the same limits.
  const std::string help = UsageText("lenticular", false);
  for (const char* name : {"--width", "--height", "--gap", "--pos", "--threads"}) {
    SCOPED_TRACE(name);
    std::smatch m;
    // Matches an option's line: its name, one word for the value, then the text up to "LOW to HIGH
    // [". The text may not contain "[", which keeps the match before the default in brackets. It
    // is also lazy: a greedy match would swallow "-576" of "-5760" and leave 0 as the low end.
    const std::regex line(std::string("  ") + name + R"( \w +[^\[]*?(-?\d+) to (-?\d+) \[)");
    // ASSERT, because the captures are read right after and would be empty without a match.
    ASSERT_TRUE(std::regex_search(help, m, line));
    const int low = std::stoi(m[1]), high = std::stoi(m[2]);
    // For --gap this takes 0 and 5760, and the next loop refuses -1 and 5761.
    for (int v : {low, high}) EXPECT_EQ(ParseCommandLine({name, std::to_string(v)}, false).mode, CommandMode::Windows);
    for (int v : {low - 1, high + 1})
      EXPECT_EQ(ParseCommandLine({name, std::to_string(v)}, false).mode, CommandMode::Invalid);
  }
}

// The options --slant, --phase and --grain each belong to the any-slant renderer, and giving one
// is enough to set anySlant; "--grain subpixel" alone does so.
TEST(CommandLineOptions, TheAnySlantRendererAndPrints) {
  CommandLine c = ParseCommandLine({"--slant", "-0.5", "--phase=7.25", "--grain", "pixel"}, false);
  ASSERT_EQ(c.mode, CommandMode::Windows) << c.error;
  EXPECT_EQ(c.start.anySlant, 1);
  EXPECT_EQ(c.start.slant, -0.5);
  EXPECT_EQ(c.start.phase, 7.25);
  EXPECT_EQ(c.start.pixelGrain, 1);
  EXPECT_EQ(ParseCommandLine({"--grain", "subpixel"}, false).start.anySlant, 1);
  EXPECT_EQ(ParseCommandLine({}, false).start.anySlant, 0);

  // 720 dots over 60 lenses per inch: 12-pixel lenses, vertical, whole pixels.
  for (const Args& args : {Args{"--dpi", "720", "--lpi", "60", "--print-size", "10x8in"},
                           Args{"--print-size=254x203.2mm", "--lpi", "60", "--dpi", "720"}}) {
    c = ParseCommandLine(args, true);
    // Getting as far as the missing picture shows that the print options agree with each other.
    // The second set names --print-size before --dpi, so the size in pixels can be worked out only
    // after all arguments are read.
    ASSERT_EQ(c.error, "--render needs at least one source picture");
    Args render = args;
    render.insert(render.end(), {"a.png", "-o", "print.png"});
    c = ParseCommandLine(render, true);
    ASSERT_EQ(c.mode, CommandMode::Render) << c.error;
    EXPECT_EQ(c.start.pitch, 12);
    EXPECT_EQ(c.start.pixelGrain, 1);
    EXPECT_EQ(c.start.slant, 0);
    EXPECT_EQ(c.start.anySlant, 1);
    EXPECT_EQ(c.start.dpi, 720);
    // 10 in * 720 dpi = 7200 and 8 in * 720 dpi = 5760. The metric set gives the same, as 254 mm /
    // 25.4 = 10 in and 203.2 mm / 25.4 = 8 in.
    EXPECT_EQ(c.start.width, 7200);
    EXPECT_EQ(c.start.height, 5760);
  }
  // A slant that is given stays, where the print above without one got 0.
  EXPECT_EQ(ParseCommandLine({"--dpi", "600", "--lpi", "40", "--slant", "0.25", "a.png", "-o", "x.png"}, true).start.slant, 0.25);
  // Prints go up to 16384 each way without windows; the other renderers to the render's limits.
  EXPECT_EQ(ParseCommandLine({"--slant", "0", "--width", "16384", "--height", "16384", "a.png", "-o", "x.png"}, true).mode,
            CommandMode::Render);
  EXPECT_EQ(ParseCommandLine({"--width", "16384", "a.png", "-o", "x.png"}, true).error,
            "--width: expected a whole number from 1 to 7680, got '16384'");

  // A pitch test is drawn by the composer itself, so --render accepts it without a source picture.
  c = ParseCommandLine({"--render", "--pitch-test", "11.9", "12.1", "0.05", "--dpi", "720", "-o", "chart.png"}, false);
  ASSERT_EQ(c.mode, CommandMode::Render) << c.error;
  // 11.9, 11.95, 12, 12.05 and 12.1. In doubles (12.1 - 11.9) / 0.05 comes out just under 4, so a
  // plain truncation would lose the last band.
  EXPECT_EQ(c.pitchTest.Bands(), 5);
  EXPECT_EQ(c.start.anySlant, 1);
}

TEST(CommandLineOptions, BadPrintValuesNameTheOptionAndItsRange) {
  struct Case {
    Args args;
    const char* message;
  };
  // The rows cover single values first, with nan and the infinities refused like numbers out of
  // range, then options that depend on each other. 30 in * 720 dpi = 21600 pixels is over 16384,
  // and 16384 / 720 = 22.7556 is the largest side the message offers. Pitches 1 to 100 in steps of
  // 0.1 would make 991 bands, far over 200. Two numbers after --pitch-test are too few, which
  // gives the "needs" message instead of "expected".
  const Case cases[] = {
      {{"--slant", "nan"}, "--slant: expected a number from -100 to 100, got 'nan'"},
      {{"--slant", "inf"}, "--slant: expected a number from -100 to 100, got 'inf'"},
      {{"--slant", "100.5"}, "--slant: expected a number from -100 to 100, got '100.5'"},
      {{"--slant"}, "--slant needs a value: a number from -100 to 100"},
      {{"--phase", "2e6"}, "--phase: expected a number from -1e+06 to 1e+06, got '2e6'"},
      {{"--grain", "dots"}, "--grain: expected subpixel or pixel, got 'dots'"},
      {{"--dpi", "9"}, "--dpi: expected a number from 10 to 10000, got '9'"},
      {{"--dpi", "-inf"}, "--dpi: expected a number from 10 to 10000, got '-inf'"},
      {{"--lpi", "0"}, "--lpi: expected a number from 1 to 1000, got '0'"},
      {{"--lpi", "60"}, "--lpi needs --dpi: the pitch is DPI / LPI pixels"},
      {{"--dpi", "720", "--lpi", "60", "--pitch", "12"}, "--lpi sets the pitch as DPI / LPI: --pitch cannot come with it"},
      {{"--print-size", "10x8in"}, "--print-size needs --dpi: the output is the print's size times DPI"},
      {{"--print-size", "10x8"}, "--print-size: expected a size WxH followed by in or mm, such as 10x8in, got '10x8'"},
      {{"--print-size", "0x8in"}, "--print-size: expected a size WxH followed by in or mm, such as 10x8in, got '0x8in'"},
      {{"--print-size", "nanx8in"}, "--print-size: expected a size WxH followed by in or mm, such as 10x8in, got 'nanx8in'"},
      {{"--render", "--dpi", "720", "--print-size", "30x8in", "--lpi", "60", "a.png", "-o", "x.png"},
       "--print-size: expected a size from 1x1 to 16384x16384 pixels at 720 dpi (at most 22.7556x22.7556in), got "
       "'30x8in': 21600x5760 pixels"},
      {{"--pitch-test", "12", "11", "0.1"},
       "--pitch-test: expected three numbers FROM TO STEP, pitches greater than 0 with FROM no more than TO, STEP "
       "greater than 0, at most 200 bands, got '12 11 0.1'"},
      {{"--pitch-test", "1", "100", "0.1"},
       "--pitch-test: expected three numbers FROM TO STEP, pitches greater than 0 with FROM no more than TO, STEP "
       "greater than 0, at most 200 bands, got '1 100 0.1'"},
      {{"--pitch-test", "1", "2"},
       "--pitch-test needs FROM TO STEP: three numbers FROM TO STEP, pitches greater than 0 with FROM no more than "
       "TO, STEP greater than 0, at most 200 bands"},
  };
  for (const Case& c : cases) {
    // Rows without --render, such as the bad pitch tests, still report the bad value and not the
    // missing --render or output.
    const CommandLine got = ParseCommandLine(c.args, false);
    EXPECT_EQ(got.mode, CommandMode::Invalid) << c.message;
    EXPECT_EQ(got.error, c.message);
  }
}

}  // namespace
