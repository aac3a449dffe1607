/*
 * Turns the command line into one Options value, or throws UsageError with a message saying what
 * is wrong. ParseOptions walks the arguments once and hands values to the small parsers in
 * options_detail, which check form and range, so the numbers it stores are already within bounds.
 * Paths are checked only for being non-empty; nothing here touches the file system. The balance
 * tool's flags wait in locals until the loop ends, because --balance may come after them.
 * UsageText repeats flags, defaults and exit statuses by hand and has to change along with them.
 */
#pragma once
// The command line of the brimvault executable. Kept in a header so that tests can parse
// command lines without starting the game.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/ui/Presentation.h"

namespace bv {

// ParseOptions maps the words after --ads to these through a table in the call; a new value needs
// an entry there and a word in UsageText.
enum class AdsMode { Available, None, Off };
/// How the balance tool's bot plays: the plain die only; also the one continue of each
/// attempt; or gold dice on every roll.
enum class BalancePolicy { Plain, Continue, Gold };

/// The level designer's tool (--balance) and its flags.
struct BalanceOptions {
    // Zero only until ParseOptions fills it in: a BalanceOptions that comes out of parsing holds 1
    // to 1000000.
    int attempts = 0;
    BalancePolicy policy = BalancePolicy::Plain;
    // Never empty after parsing, since --balance without --csv is refused and so is an empty path.
    std::filesystem::path csv;
    // Unset means that no drawing was asked for; the CSV file is required either way.
    std::optional<std::filesystem::path> plot;
    // Both ends are included, so 5 and 5 is a single floor. The defaults cover the same 1 to 70
    // that ParseFloors accepts and UsageText states, so the three change together.
    int firstFloor = 1;
    int lastFloor = 70;
};
// Shared by --signin and --report, which are set independently: one can fail while the other
// works.
enum class ServiceMode { Ok, Fail };

/// Everything the command line can say. Flags whose subject comes later (ads, the games
/// service) are kept here for the code that sets those services up.
struct Options {
    // Unset is not the same as empty: an empty path is refused while parsing, so a value here is a
    // folder the user named, and without one the defaults listed in UsageText apply.
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    bool headless = false;
    /// Window size, or the offscreen size when headless.
    std::optional<std::pair<int, int>> screen;
    /// Quit after this many seconds of real time (fixed-step time when headless).
    std::optional<double> seconds;
    std::optional<std::filesystem::path> script;
    // Optional so that a seed of 0, which is a valid one, can be told from no seed given.
    std::optional<std::uint32_t> seed;
    AdsMode ads = AdsMode::Available;
    ServiceMode signin = ServiceMode::Ok;
    ServiceMode report = ServiceMode::Ok;
    std::optional<std::filesystem::path> dumpState;
    /// Quit right after the first frame is presented, saying on standard output when that was.
    bool quitAtFirstFrame = false;
    /// The language asked for with --lang, as given (a code such as "pt_BR" or a locale name);
    /// without it the system's locale says.
    std::optional<std::string> language;
    /// --reduced-motion: whatever the desktop prefers, no shaking, zooming, hopping or confetti.
    bool reducedMotion = false;
    /// The text size asked for with --text-size; without it the player's setting says.
    std::optional<TextSize> textSize;
    /// Set by --balance: the game does not start, the tool runs instead.
    std::optional<BalanceOptions> balance;
    // Only recorded here. Parsing goes on after --help or --version, so a bad argument later on
    // the line still throws instead of showing the text.
    bool help = false;
    bool version = false;
};

/// The exit statuses, as --help lists them.
enum ExitStatus : int {
    // The numbers are written out because UsageText promises them to whoever starts the game;
    // renumbering one changes what calling scripts see.
    kExitOk = 0,
    /// Anything not listed below: SDL cannot start, the balance tool cannot finish.
    kExitFailed = 1,
    // Covers UsageError and also ScriptError, whose lines are parsed apart from the command line.
    kExitUsage = 2,
    kExitBadData = 3,
    kExitUserFolder = 4,
    kExitDumpFailed = 5,
    // SavingWatch::LostAtExit supplies the answer for this one, after a last attempt to write what
    // was held back.
    kExitUnsaved = 6,
};

/// A command line that cannot be used; the game prints it with the usage and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Returns one string literal joined from the adjacent pieces, so the pointer stays valid for the
// whole run and nobody frees it. Each piece needs its own newline, or two lines of the help run
// together.
inline const char* UsageText() {
    return "usage: brimvault [options]\n"
           "\n"
           "  --data-dir DIR      one folder for everything: saved progress and settings in\n"
           "                      DIR/data, logs in DIR/logs (default: saved progress and settings in\n"
           "                      $XDG_DATA_HOME/brimvault/data, ~/.local/share/brimvault/data, and\n"
           "                      logs in $XDG_STATE_HOME/brimvault/logs, ~/.local/state/brimvault/logs)\n"
           "  --assets DIR        asset folder (default: the one installed with the game, or the\n"
           "                      build tree's for a binary in its build folder)\n"
           "  --headless          no window and no sound device; fixed 1/60 s steps as fast as\n"
           "                      the machine goes\n"
           "  --screen WxH        screen size in pixels: the window, or the offscreen surface when\n"
           "                      headless (default: the last window size, fitted to the display,\n"
           "                      or 9:16 at 85% of its height; 1080x1920 headless)\n"
           "  --seconds S         quit after S seconds (of fixed-step time when headless)\n"
           "  --script FILE       timed input, one event a line: 'AT tap NAME', 'AT key KEY'\n"
           "                      (back, escape, space, enter, tab, shift+tab, up, down, left,\n"
           "                      right, 1, 2, 3, f11), 'AT pad BUTTON' (a game controller's a, b,\n"
           "                      start, up, down, left, right), 'AT screenshot FILE.png',\n"
           "                      'AT social hide|show', 'AT quit', 'AT set TYPE.FIELD VALUE' (a\n"
           "                      declared field of the first live component of TYPE, VALUE in\n"
           "                      JSON: 'set Monster.HP 1') (AT in seconds from start)\n"
           "  --seed N            seed the random generator (0 to 4294967295)\n"
           "  --ads MODE          stand-in ads: available (default), none, off\n"
           "  --signin MODE       stand-in games service sign-in: ok (default), fail\n"
           "  --report MODE       stand-in leaderboard report: ok (default), fail\n"
           "  --dump-state FILE   on exit, write the game's state as JSON to FILE\n"
           "  --quit-at-first-frame  quit right after the first frame is presented, printing\n"
           "                      'first frame at S cpu C': the wall clock then (seconds since\n"
           "                      1970) and the process's CPU seconds by then (for measuring a start)\n"
           "  --lang CODE         the game's language: en, es, pt_BR, de, fr, ja, zh_CN, ko (default:\n"
           "                      the one chosen in the settings, else the system's, from LC_ALL,\n"
           "                      LC_MESSAGES or LANG; English for a language the game does not speak)\n"
           "  --reduced-motion    no shaking, zooming, hopping or confetti; every figure, popup and\n"
           "                      sound stays (default: on where the desktop asks for it, with\n"
           "                      gtk-enable-animations=false in GTK's settings.ini or KDE's\n"
           "                      animation speed at instant; a headless run ignores the desktop)\n"
           "  --text-size SIZE    the size of every text: normal, large (a quarter bigger) (default:\n"
           "                      the player's setting, normal at first)\n"
           "  --balance N         the level designer's tool: play N attempts of every floor through\n"
           "                      the game, headless, on every core, with a bot that stops every\n"
           "                      roll at once; needs --csv\n"
           "  --policy P          the bot's play: plain (default: the plain die, no ads), continue\n"
           "                      (also the one continue of each attempt), gold (gold dice always)\n"
           "  --csv FILE          write floor,attempts,clears,clear_rate,mean_rolls to FILE\n"
           "  --plot FILE.svg     also draw the clear rate per floor into FILE.svg\n"
           "  --floors A-B        only floors A to B (default 1-70)\n"
           "  --help              show this text and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "exit status:\n"
           "  0  a normal quit\n"
           "  1  any other failure (no display for the window: DISPLAY and WAYLAND_DISPLAY unset\n"
           "     or not there; SDL cannot start; the balance tool cannot finish: a worker\n"
           "     failed, a file cannot be written)\n"
           "  2  a bad command line, including a --script that is a folder or cannot be read,\n"
           "     a bad script line, and a --dump-state FILE that cannot be written to\n"
           "  3  the game's data cannot be used (the message names the file and the fault)\n"
           "  4  the user folder cannot be used (not a folder, not readable, or in use by\n"
           "     another running copy; a read-only one is played from without saving, and one\n"
           "     on a file system without locks is played from with a warning)\n"
           "  5  the state dump could not be written at exit (the game itself ran)\n"
           "  6  progress made in this run could not be saved (no space, no access, the data\n"
           "     folder gone, a path too long for the database); the player was told on screen,\n"
           "     and the log names the cause\n"
           "A windowed game whose standard error is no terminal (started from the desktop's\n"
           "menu) also shows the line of a failure in a message box, and exits once it is closed.\n";
}

namespace options_detail {

// `what` opens the error message, normally as the flag's name. `max` is included and must fit the
// type the caller casts to, since the callers narrow the result without another check.
inline std::uint64_t ParseWhole(std::string_view text, std::uint64_t max, const std::string& what) {
    std::uint64_t v = 0;
    // Reading into an unsigned type makes from_chars refuse a minus sign, and it skips no blanks
    // and takes no plus sign.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Comparing `end` with the end of the text rejects trailing characters: "12px" reads as 12 but
    // stops at the p. A number too big for 64 bits is caught by `ec`, a smaller one that is still
    // too big by `max`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v > max)
        throw UsageError(what + ": '" + std::string(text) + "' is not a whole number from 0 to " + std::to_string(max));
    return v;
}

// Splits at the first 'x', lower case only. "1080x1920" gives 1080 and 1920; "1080x" fails in
// ParseWhole because the height is empty, and a second 'x' fails there as a stray character.
inline std::pair<int, int> ParseScreen(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        throw UsageError("--screen: '" + std::string(text) + "' is not WIDTHxHEIGHT (for example 1080x1920)");
    const auto w = ParseWhole(text.substr(0, x), 16384, "--screen width");
    const auto h = ParseWhole(text.substr(x + 1), 16384, "--screen height");
    // ParseWhole has no lower bound of its own, so zero is turned away here.
    if (w == 0 || h == 0) throw UsageError("--screen: width and height must be at least 1");
    return {static_cast<int>(w), static_cast<int>(h)};
}

// Splits at the first dash: "1-10" gives 1 and 10. "-5" leaves an empty start and "1--5" an end of
// "-5", and ParseWhole refuses both.
inline std::pair<int, int> ParseFloors(std::string_view text) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos)
        throw UsageError("--floors: '" + std::string(text) + "' is not FROM-TO (for example 1-10)");
    const auto from = ParseWhole(text.substr(0, dash), 70, "--floors start");
    const auto to = ParseWhole(text.substr(dash + 1), 70, "--floors end");
    // The upper limit is already checked, so what is left is floor 0 and a reversed range such as
    // 10-1. Equal ends pass.
    if (from < 1 || to < from) throw UsageError("--floors: '" + std::string(text) + "' is not a range of floors within 1-70");
    return {static_cast<int>(from), static_cast<int>(to)};
}

// The fixed format leaves exponents unread, so "1e3" stops at the e and is refused for its
// leftover characters, while "2.5" passes.
inline double ParseSeconds(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // About 31 years: far past any run, and still whole microseconds on the clocks.
    constexpr double kMostSeconds = 1000000000;
    // from_chars accepts "inf" and "nan" as numbers. NaN would slip through both range
    // comparisons, as each is false for it, so isfinite has to stand beside them.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0 || v > kMostSeconds)
        throw UsageError("--seconds: '" + std::string(text) + "' is not a number of seconds from 0 to 1000000000");
    return v;
}

// The caller names E, and N is deduced from the braced list, so the table can be written right in
// the call. Words match exactly, case included.
template <class E, size_t N>
E ParseMode(std::string_view flag, std::string_view text, const std::pair<const char*, E> (&modes)[N]) {
    std::string choices;
    for (auto& [name, mode] : modes) {
        if (text == name) return mode;
        // The list is complete by the time it is used, because the throw is reached only when
        // every name was passed over: for --ads it reads "available, none, off".
        choices += (choices.empty() ? "" : ", ") + std::string(name);
    }
    throw UsageError(std::string(flag) + ": '" + std::string(text) + "' is not one of " + choices);
}

}  // namespace options_detail

/// Reads the command line (without the program name). Flags take their value as the next
/// argument or after '='. Throws UsageError.
inline Options ParseOptions(const std::vector<std::string>& args) {
    using namespace options_detail;
    Options o;
    // The balance tool's flags are gathered first and checked together at the end.
    std::optional<int> attempts;
    // Kept optional instead of starting at Plain, so that "--policy plain" without --balance can
    // still be noticed and refused.
    std::optional<BalancePolicy> policy;
    std::optional<std::filesystem::path> csv, plot;
    std::optional<std::pair<int, int>> floors;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments with two dashes are split, at the first '=': "--script=a=b" becomes the
        // flag --script with the value "a=b". Cutting the flag down to its name lets the
        // comparisons and error messages below use it as it is.
        if (flag.rfind("--", 0) == 0) {
            if (auto eq = flag.find('='); eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag.resize(eq);
            }
        }
        // Taking the value from the next argument moves `i` past it, so a branch must call this
        // once at most. The next argument is taken whatever it looks like, even with leading
        // dashes. "--flag=" counts as a value, an empty one.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
            return args[++i];
        };
        // Every switch without a value calls this first, so "--headless=no" is an error instead of
        // quietly turning headless on.
        auto noValue = [&] {
            if (inlineValue) throw UsageError(flag + " takes no value");
        };
        auto path = [&]() -> std::filesystem::path {
            std::string v = value();
            if (v.empty()) throw UsageError(flag + " needs a non-empty path");
            return v;
        };

        // Each branch takes its value only once its flag has matched, which keeps `i` in step with
        // the arguments. A flag given twice simply assigns again, so the last one wins. The casts
        // lose nothing, as the limits passed to ParseWhole fit the target types.
        if (flag == "--data-dir") o.dataDir = path();
        else if (flag == "--assets") o.assetsDir = path();
        else if (flag == "--headless") { noValue(); o.headless = true; }
        else if (flag == "--screen") o.screen = ParseScreen(value());
        else if (flag == "--seconds") o.seconds = ParseSeconds(value());
        else if (flag == "--script") o.script = path();
        else if (flag == "--seed") o.seed = static_cast<std::uint32_t>(ParseWhole(value(), 0xffffffffull, "--seed"));
        else if (flag == "--ads")
            o.ads = ParseMode<AdsMode>(flag, value(), {{"available", AdsMode::Available}, {"none", AdsMode::None}, {"off", AdsMode::Off}});
        else if (flag == "--signin")
            o.signin = ParseMode<ServiceMode>(flag, value(), {{"ok", ServiceMode::Ok}, {"fail", ServiceMode::Fail}});
        else if (flag == "--report")
            o.report = ParseMode<ServiceMode>(flag, value(), {{"ok", ServiceMode::Ok}, {"fail", ServiceMode::Fail}});
        else if (flag == "--dump-state") o.dumpState = path();
        else if (flag == "--quit-at-first-frame") { noValue(); o.quitAtFirstFrame = true; }
        else if (flag == "--lang") {
            o.language = value();
            // "--lang=" would otherwise leave a language that is set but empty. Whether the code
            // is a known one is not checked here.
            if (o.language->empty()) throw UsageError("--lang needs a language code (for example de or pt_BR)");
        }
        else if (flag == "--reduced-motion") { noValue(); o.reducedMotion = true; }
        else if (flag == "--text-size")
            o.textSize = ParseMode<TextSize>(flag, value(), {{"normal", TextSize::Normal}, {"large", TextSize::Large}});
        else if (flag == "--balance") attempts = static_cast<int>(ParseWhole(value(), 1000000, "--balance"));
        else if (flag == "--policy")
            policy = ParseMode<BalancePolicy>(flag, value(), {{"plain", BalancePolicy::Plain}, {"continue", BalancePolicy::Continue}, {"gold", BalancePolicy::Gold}});
        else if (flag == "--csv") csv = path();
        else if (flag == "--plot") plot = path();
        else if (flag == "--floors") floors = ParseFloors(value());
        else if (flag == "--help" || flag == "-h") { noValue(); o.help = true; }
        else if (flag == "--version") { noValue(); o.version = true; }
        else if (flag.rfind("-", 0) == 0) throw UsageError("unknown option '" + flag + "'");
        else throw UsageError("unexpected argument '" + flag + "'");
    }
    // Tested after the loop so that the order of flags does not matter: "--csv out.csv --balance
    // 10" works as well as the reverse.
    if (attempts) {
        // ParseWhole lets 0 through, so the lower bound is set here.
        if (*attempts < 1) throw UsageError("--balance: play at least 1 attempt a floor");
        if (!csv) throw UsageError("--balance needs --csv FILE for its results");
        BalanceOptions b;
        b.attempts = *attempts;
        b.policy = policy.value_or(BalancePolicy::Plain);
        b.csv = *csv;
        b.plot = plot;
        // Without --floors the defaults in BalanceOptions stand, meaning every floor.
        if (floors) std::tie(b.firstFloor, b.lastFloor) = *floors;
        o.balance = b;
    } else if (policy || csv || plot || floors) {
        throw UsageError("--policy, --csv, --plot and --floors belong to --balance");
    }
    return o;
}

// Starts at 1 to leave out the program name, and copies the arguments into strings, so the result
// does not depend on argv staying alive.
inline Options ParseOptions(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

}  // namespace bv
