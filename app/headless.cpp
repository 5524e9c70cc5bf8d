#include "app/headless.h"

#include "engine/bitboard.h"
#include "engine/apgcode.h"
#include "engine/boardstate.h"
#include "engine/motion.h"
#include "engine/repeats.h"
#include "engine/series.h"
#include "patterns/animation.h"
#include "patterns/fileerror.h"
#include "patterns/formats.h"
#include "patterns/messagetext.h"
#include "patterns/patternfile.h"
#include "patterns/rule.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <getopt.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Synopsis =
    "Usage: tessaly --headless [--rule RULE] [--size WxH|fit] [--wrap] [--generations N]\n"
    "                          [--csv FILE] [--output FILE] [--stop-on-repeat] [--identify]\n"
    "                          [--threads N] [--gif FILE [--every K] [--scale S]] PATTERN\n";

constexpr std::string_view Details =
    "Runs the pattern file PATTERN (any file the window loads) without windows\n"
    "and prints one line: \"generations G, alive A, period K from generation S\"\n"
    "(the board of generation S comes back at S + K, and at no generation\n"
    "before S does a board come back) or \"generations G, alive A, no period\n"
    "found\".\n"
    "  --rule RULE       B3/S23 or 23/3, with V at the end for the four\n"
    "                    orthogonal neighbours (default: the file's own rule,\n"
    "                    else Game of Life); a suffix :PW,H (bounded) or :TW,H\n"
    "                    (a torus) names the board as well\n"
    "  --size WxH|fit    the board: W x H cells (10 to 4096 each), or \"fit\",\n"
    "                    the smallest board of at least 60 x 60 that holds the\n"
    "                    pattern (default: the board a suffix of --rule or of\n"
    "                    the file's rule names, else 60 x 60)\n"
    "  --wrap            the board's edges wrap around (a torus)\n"
    "  --generations N   how many generations to compute (default 100)\n"
    "  --csv FILE        write generation,alive,births,deaths,changes for\n"
    "                    every generation to FILE (\"-\": standard output)\n"
    "  --output FILE     write the last board to FILE: RLE for a name ending\n"
    "                    in .rle (with :PW,H or :TW,H unless the board is 60 x 60\n"
    "                    and bounded), else the program's own format (60 x 60\n"
    "                    boards only)\n"
    "  --gif FILE        write the run to FILE as an animated GIF that loops:\n"
    "                    the boards of generations 0, K, 2K, ... up to N\n"
    "                    (N / K + 1 frames), drawn as the window's picture\n"
    "                    export draws them, a fifth of a second apart\n"
    "  --every K         a frame every K generations (default 1)\n"
    "  --scale S         S pixels a cell, grid lines from 4 (default 1; at\n"
    "                    most 16384 pixels a side)\n"
    "  --stop-on-repeat  end at the first board seen before\n"
    "  --identify        end when the pattern is known as a still life, an\n"
    "                    oscillator or a spaceship, and print a second line:\n"
    "                    its apgcode (after the rule unless it is B3/S23), its\n"
    "                    class, period and speed (\"xq4_153 spaceship period 4\n"
    "                    moving (1, 1): c/4 diagonal\", \"xs4_33 still life\"),\n"
    "                    else \"unidentified after N generations\"\n"
    "  --threads N       how many threads compute a board of 256 x 256 cells or\n"
    "                    more (1 to 256; default: one for each core)\n";

constexpr std::string_view HelpLine = "  --help            show this text\n";

constexpr std::uint64_t DefaultGenerations = 100;
// The longest side of an animation, as of the window's picture export.
constexpr int MaxAnimationSide = 16384;

// A wrong command line; what() says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The board --size asks for: W x H cells, or the smallest that holds the
// pattern.
struct Size {
    bool fit = false;
    int width = BoardSize;
    int height = BoardSize;
};

struct Options {
    std::optional<Rule> rule;
    std::optional<Topology> ruleBoard; // the suffix of --rule
    std::string ruleText;
    std::optional<Size> size;
    bool wrap = false;
    std::uint64_t generations = DefaultGenerations;
    std::optional<std::string> csv;
    std::optional<std::string> output;
    std::optional<std::string> gif;
    std::optional<int> every;
    std::optional<int> scale;
    bool stopOnRepeat = false;
    bool identify = false;
    int threads = 0; // 0: one for each core
    bool help = false;
    std::string pattern;
};

// getopt_long's codes for the options; above every character, so that an
// unknown short option ("-r") is never taken for one of them.
enum OptionCode : int {
    HeadlessCode = 256,
    RuleCode,
    SizeCode,
    WrapCode,
    GenerationsCode,
    CsvCode,
    OutputCode,
    GifCode,
    EveryCode,
    ScaleCode,
    StopOnRepeatCode,
    IdentifyCode,
    ThreadsCode,
    HelpCode,
};

const option LongOptions[] = {
    {"headless", no_argument, nullptr, HeadlessCode},
    {"rule", required_argument, nullptr, RuleCode},
    {"size", required_argument, nullptr, SizeCode},
    {"wrap", no_argument, nullptr, WrapCode},
    {"generations", required_argument, nullptr, GenerationsCode},
    {"csv", required_argument, nullptr, CsvCode},
    {"output", required_argument, nullptr, OutputCode},
    {"gif", required_argument, nullptr, GifCode},
    {"every", required_argument, nullptr, EveryCode},
    {"scale", required_argument, nullptr, ScaleCode},
    {"stop-on-repeat", no_argument, nullptr, StopOnRepeatCode},
    {"identify", no_argument, nullptr, IdentifyCode},
    {"threads", required_argument, nullptr, ThreadsCode},
    {"help", no_argument, nullptr, HelpCode},
    {nullptr, 0, nullptr, 0},
};

std::string Quoted(std::string_view text)
{
    return "'" + messagetext::Shown(text) + "'";
}

std::string OptionName(int code)
{
    for (const option &entry : LongOptions)
        if (entry.name && entry.val == code)
            return std::string("--") + entry.name;
    return {};
}

// Why getopt_long refused `argument` ("--name" or "--name=value").
std::string UnknownLongOption(std::string_view argument)
{
    if (!argument.starts_with("--") || argument.size() == 2 || argument[2] == '=')
        return "unknown option " + Quoted(argument) + ".";
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    std::string fitting;
    int count = 0;
    for (const option &entry : LongOptions) {
        if (entry.name && std::string_view(entry.name).starts_with(name)) {
            fitting += (count++ == 0 ? "" : ", ") + std::string("--") + entry.name;
        }
    }
    if (count > 1)
        return "ambiguous option " + Quoted(argument) + " (" + fitting + ").";
    return "unknown option " + Quoted(argument) + ".";
}

std::uint64_t GenerationsFrom(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        throw UsageError("--generations takes a whole number from 0 up, not " + Quoted(text) + ".");
    return value;
}

// A whole number from 1 to `most` for the option `code`.
int CountFrom(int code, std::string_view text, int most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 1 || value > most)
        throw UsageError(OptionName(code) + " takes a whole number from 1 to " + std::to_string(most) + ", not "
                         + Quoted(text) + ".");
    return value;
}

BoardRule RuleFrom(std::string_view text)
{
    try {
        return ParseBoardRule(text);
    } catch (const FileError &error) {
        throw UsageError(messagetext::WithFullStop(error.what()));
    }
}

// "fit", or "WxH" with each side MinBoardSide..MaxBoardSide.
Size SizeFrom(std::string_view text)
{
    if (text == "fit")
        return Size{true, BoardSize, BoardSize};
    const auto side = [&](std::string_view digits) {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || value < MinBoardSide
            || value > MaxBoardSide)
            return 0;
        return value;
    };
    const auto cross = text.find_first_of("xX");
    if (cross != std::string_view::npos) {
        const int width = side(text.substr(0, cross));
        const int height = side(text.substr(cross + 1));
        if (width && height)
            return Size{false, width, height};
    }
    throw UsageError("--size takes WxH (" + std::to_string(MinBoardSide) + " to " + std::to_string(MaxBoardSide)
                     + " cells a side) or fit, not " + Quoted(text) + ".");
}

std::string FileNameFrom(int code, const char *text)
{
    if (*text == '\0')
        throw UsageError(OptionName(code) + " takes a file name.");
    return text;
}

// The options, with getopt_long (the GNU C library's): long options only,
// "--name value" or "--name=value", any unambiguous abbreviation, options
// and the pattern in any order, "--" before a pattern whose name starts
// with "-".
Options ParseOptions(int argc, char **argv)
{
    Options options;
    std::vector<std::string> patterns;
    opterr = 0;  // the messages are ours
    optind = 0;  // starts the parse afresh
    for (;;) {
        const int code = getopt_long(argc, argv, ":", LongOptions, nullptr);
        if (code == -1)
            break;
        switch (code) {
        case HeadlessCode:
            break;
        case RuleCode: {
            const BoardRule rule = RuleFrom(optarg);
            options.rule = rule.rule;
            options.ruleBoard = rule.topology;
            options.ruleText = optarg;
            break;
        }
        case SizeCode:
            options.size = SizeFrom(optarg);
            break;
        case WrapCode:
            options.wrap = true;
            break;
        case GenerationsCode:
            options.generations = GenerationsFrom(optarg);
            break;
        case CsvCode:
            options.csv = FileNameFrom(code, optarg);
            break;
        case OutputCode:
            options.output = FileNameFrom(code, optarg);
            break;
        case GifCode:
            options.gif = FileNameFrom(code, optarg);
            break;
        case EveryCode:
            options.every = CountFrom(code, optarg, std::numeric_limits<int>::max());
            break;
        case ScaleCode:
            options.scale = CountFrom(code, optarg, MaxAnimationSide - 1);
            break;
        case StopOnRepeatCode:
            options.stopOnRepeat = true;
            break;
        case IdentifyCode:
            options.identify = true;
            break;
        case ThreadsCode:
            options.threads = CountFrom(code, optarg, BitStepper::MaxThreads);
            break;
        case HelpCode:
            options.help = true;
            break;
        case ':':
            throw UsageError(OptionName(optopt) + " takes a value.");
        default:
            // An option given a value it takes none of ("--help=1"), an unknown
            // option, or an abbreviation that fits more than one.
            if (!OptionName(optopt).empty())
                throw UsageError(OptionName(optopt) + " takes no value.");
            if (optopt != 0)
                throw UsageError("unknown option " + Quoted(std::string("-") + char(optopt)) + ".");
            throw UsageError(UnknownLongOption(argv[optind - 1]));
        }
    }
    for (int i = optind; i < argc; ++i)
        patterns.emplace_back(argv[i]);
    if (options.help)
        return options;
    if (options.ruleBoard && (options.size || options.wrap)) {
        throw UsageError("--rule " + Quoted(options.ruleText)
                         + " names the board; --size and --wrap cannot be given with it.");
    }
    if (!options.gif && (options.every || options.scale))
        throw UsageError(OptionName(options.every ? EveryCode : ScaleCode) + " goes with --gif.");
    if (patterns.empty())
        throw UsageError("no pattern file named.");
    if (patterns.size() > 1)
        throw UsageError("one pattern file only, not " + Quoted(patterns[0]) + " and " + Quoted(patterns[1]) + ".");
    options.pattern = patterns[0];
    return options;
}

// The error a failed write to a stream raises, worded as for a file.
void CheckStream(const std::ostream &stream)
{
    if (!stream)
        throw FileError(PatternErrorText(errno != 0 ? errno : EIO, "-"));
}

// The rows "generation,alive,births,deaths,changes", collected for a file
// written as a whole at the end, or passed on in blocks to a stream.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream *stream) : stream_(stream), text_(PopulationCsvHeader) {}

    void Row(std::uint64_t generation, std::uint32_t alive, std::uint32_t births, std::uint32_t deaths)
    {
        AppendCsvRow(text_, {generation, alive, births, deaths, births + deaths});
        if (stream_ && text_.size() >= BlockSize)
            Flush();
    }

    // Passes what is collected on to the stream.
    void Flush()
    {
        errno = 0;
        stream_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
        CheckStream(*stream_);
        text_.clear();
    }

    const std::string &Text() const { return text_; }

private:
    static constexpr std::size_t BlockSize = 64 * 1024;

    std::ostream *stream_;
    std::string text_;
};

struct Outcome {
    std::uint64_t generations = 0;
    std::uint32_t alive = 0;
    int period = 0;               // 0: none found
    std::uint64_t periodFrom = 0; // the first generation of the cycle
    Identity identity;            // with --identify
};

std::uint32_t AliveCells(const BitBoard &board)
{
    std::uint32_t alive = 0;
    for (const std::uint64_t word : board.Words())
        alive += static_cast<std::uint32_t>(std::popcount(word));
    return alive;
}

// Runs `board` on. The search remembers every board since generation 0
// until one comes back (as far back as the window's history looks): the
// first repeat, at generation g with period k, is the one whose board
// equals that of g - k, and as no board came back before g, g - k is the
// first generation of the cycle.
// `gif`, when given, takes the board of generation 0 and every
// options.every-th one after it.
Outcome Run(BitBoard &board, const Rule &rule, bool wrap, const Options &options, CsvWriter *csv,
            GifAnimation *gif)
{
    const std::uint64_t every = static_cast<std::uint64_t>(options.every.value_or(1));
    const BitStepper stepper = StepperOf(rule, wrap, options.threads);
    RepeatSearch repeats(stepper, board.Width(), board.Height());
    std::optional<MotionSearch> motions;
    if (options.identify)
        motions.emplace(board.Width(), board.Height(), wrap, BornNearLive(rule));

    Outcome outcome;
    outcome.alive = AliveCells(board);
    if (csv)
        csv->Row(0, outcome.alive, 0, 0);
    repeats.Record(board, HashOf(board));
    if (motions)
        motions->Record(board);
    if (gif)
        gif->AddFrame(board);
    while (outcome.generations < options.generations) {
        // Until a period is found, the step hashes the board for the search.
        std::uint64_t hash = 0;
        const StepCounts counts = outcome.period == 0 ? stepper.Step(board, hash) : stepper.Step(board);
        ++outcome.generations;
        outcome.alive = counts.alive;
        if (csv)
            csv->Row(outcome.generations, counts.alive, counts.births, counts.deaths);
        if (gif && outcome.generations % every == 0)
            gif->AddFrame(board);
        if (outcome.period == 0) {
            outcome.period = repeats.Record(board, hash);
            if (outcome.period != 0) {
                outcome.periodFrom = outcome.generations - static_cast<std::uint64_t>(outcome.period);
                if (options.stopOnRepeat)
                    break;
            }
        }
        if (motions) {
            outcome.identity = IdentityOf(outcome.period, motions->Record(board));
            if (outcome.identity.kind != PatternClass::Unknown)
                break;
        }
    }
    return outcome;
}

// The second line of --identify. The phases of the pattern are the board
// and the boards after it, up to its period.
std::string IdentityLine(const Outcome &outcome, BitBoard board, const Rule &rule, bool wrap, int threads)
{
    const Identity &identity = outcome.identity;
    if (identity.kind == PatternClass::Unknown)
        return "unidentified after " + std::to_string(outcome.generations) + " generations\n";
    if (outcome.alive == 0)
        return "no live cells after " + std::to_string(outcome.generations) + " generations\n";
    const BitStepper stepper = StepperOf(rule, wrap, threads);
    std::vector<CellList> phases{FramedCells(board, wrap)};
    for (int i = 1; i < identity.period; ++i) {
        stepper.Step(board);
        phases.push_back(FramedCells(board, wrap));
    }
    std::string line;
    const std::string ruleText = RuleText(rule);
    if (ruleText != "B3/S23")
        line = ruleText + " ";
    line += ApgCode(identity, phases);
    switch (identity.kind) {
    case PatternClass::StillLife:
        return line + " still life\n";
    case PatternClass::Oscillator:
        return line + " oscillator period " + std::to_string(identity.period) + "\n";
    default:
        return line + " spaceship period " + std::to_string(identity.period) + " moving ("
            + std::to_string(identity.dx) + ", " + std::to_string(identity.dy)
            + "): " + SpeedText(identity.dx, identity.dy, identity.period) + "\n";
    }
}

std::string Summary(const Outcome &outcome)
{
    std::string line = "generations " + std::to_string(outcome.generations) + ", alive "
        + std::to_string(outcome.alive) + ", ";
    if (outcome.period != 0)
        line += "period " + std::to_string(outcome.period) + " from generation "
            + std::to_string(outcome.periodFrom);
    else
        line += "no period found";
    return line + "\n";
}

// Where the pattern goes: --size, else the board --rule names, else the
// file's own suffix or 60 x 60.
Placement PlacementOf(const Options &options)
{
    if (options.size)
        return Placement{options.size->width, options.size->height, options.size->fit, false};
    if (options.ruleBoard)
        return Placement{options.ruleBoard->width, options.ruleBoard->height, false, false};
    return Placement{};
}

int Execute(const Options &options, std::ostream &out)
{
    const Pattern pattern = ReadPatternAny(options.pattern, PlacementOf(options));
    // The edges: --wrap, else those of the suffix that named the board.
    bool wrap = options.wrap;
    if (options.ruleBoard)
        wrap = options.ruleBoard->wrap;
    else if (!options.size && pattern.topology)
        wrap = wrap || pattern.topology->wrap;
    Rule rule;
    if (options.rule) {
        rule = *options.rule;
    } else if (pattern.rule) {
        rule = *pattern.rule;
    } else {
        BoardState startup{};
        ApplyStartupDefaults(startup);
        rule = RuleOf(startup);
    }

    const bool csvToStream = options.csv && *options.csv == "-";
    std::optional<CsvWriter> csv;
    if (options.csv)
        csv.emplace(csvToStream ? &out : nullptr);

    BitBoard board = ToBits(pattern.grid);
    std::optional<GifAnimation> gif;
    if (options.gif) {
        const int scale = options.scale.value_or(1);
        const int width = AnimationSide(board.Width(), scale);
        const int height = AnimationSide(board.Height(), scale);
        if (std::max(width, height) > MaxAnimationSide)
            throw FileError("At " + std::to_string(scale) + " pixels a cell the animation would be "
                            + std::to_string(width) + " \xC3\x97 " + std::to_string(height) + " pixels, more than "
                            + std::to_string(MaxAnimationSide) + " a side; --scale "
                            + std::to_string((MaxAnimationSide - 1) / std::max(board.Width(), board.Height()))
                            + " is the most for this board.");
        gif.emplace(board.Width(), board.Height(), AnimationSettings{scale, AnimationSettings{}.delay, true});
    }
    const Outcome outcome = Run(board, rule, wrap, options, csv ? &*csv : nullptr, gif ? &*gif : nullptr);
    const std::string identityLine = options.identify ? IdentityLine(outcome, board, rule, wrap, options.threads) : "";

    if (csvToStream)
        csv->Flush();
    else if (csv)
        WriteFileText(*options.csv, csv->Text());
    if (options.output) {
        const Grid grid = FromBits(board);
        WriteFileText(*options.output,
                      LowerExtension(*options.output) == "rle" ? EncodeRle(grid, rule, {}, wrap) : EncodePattern(grid));
    }
    if (gif)
        WriteFileText(*options.gif, gif->FileBytes());

    errno = 0;
    out << Summary(outcome) << identityLine;
    out.flush();
    CheckStream(out);
    return 0;
}

} // namespace

std::string_view HeadlessDetails()
{
    return Details;
}

bool IsHeadless(int argc, char **argv)
{
    return argc > 1 && argv[1] == HeadlessOption;
}

int RunHeadless(int argc, char **argv, std::ostream &out, std::ostream &err)
{
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const UsageError &error) {
        err << "tessaly: " << error.what() << '\n'
            << Synopsis << "Try 'tessaly --headless --help' for the options.\n";
        return 2;
    }
    if (options.help) {
        out << Synopsis << Details << HelpLine;
        out.flush();
        return out ? 0 : 1;
    }
    try {
        return Execute(options, out);
    } catch (const PatternSizeError &error) {
        err << messagetext::WithFullStop(error.what()) << '\n';
        // A board that grows to hold the pattern is one option away, unless
        // it was asked for already or --rule names the board.
        if (!(options.size && options.size->fit) && !options.ruleBoard)
            err << "With --size fit the board grows to hold the pattern, up to " << MaxBoardSide << " \xC3\x97 "
                << MaxBoardSide << " cells.\n";
        return 1;
    } catch (const FileError &error) {
        err << messagetext::WithFullStop(error.what()) << '\n';
        return 1;
    }
}
