/*
 * Checks scripted input in two stages: text becomes a list of commands in time order, and a runner
 * then carries them out on a live scene. The parse tests compare the commands, or the text of the
 * ScriptError, for literal scripts. The run tests share a fixture that steps an engine frame by
 * frame, lets the runner act after each step and records clicks, back presses and logged errors.
 * Keys and taps therefore show only in later frames, and the expected frame numbers depend on that
 * order and on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawer.h"

namespace bv {
namespace {

using Kind = ScriptCommand::Kind;

// The script is out of order on purpose: quit at 2 s comes first in the text and last in the
// result. The two commands at 0.5 s must keep their file order, so the sort has to be stable.
TEST(ScriptParseTest, ReadsCommandsInTimeOrderSkippingCommentsAndBlanks) {
    auto commands = ParseScript("# a comment\n"
                                "\n"
                                "2 quit\n"
                                "0.5 tap Panel/Play Button   # trailing comment\n"
                                "  1.25\tkey back\r\n"
                                "0.5 screenshot shots/one.PNG\n",
                                "s.txt");
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, Kind::Tap);
    // The blank inside the name is kept, while the trailing comment and the blanks before it are
    // cut off.
    EXPECT_EQ(commands[0].argument, "Panel/Play Button");
    EXPECT_EQ(commands[0].atMicros, 500000);
    // Comments and blank lines count towards the number: comment 1, blank 2, quit 3, tap 4. It is
    // the line's place in the file, not among the commands.
    EXPECT_EQ(commands[0].line, 4);
    EXPECT_EQ(commands[1].kind, Kind::Screenshot);  // same time: file order
    EXPECT_EQ(commands[1].argument, "shots/one.PNG");
    EXPECT_EQ(commands[2].kind, Kind::Back);
    EXPECT_EQ(commands[2].atMicros, 1250000);
    EXPECT_EQ(commands[3].kind, Kind::Quit);
    EXPECT_EQ(commands[3].atMicros, 2000000);
    EXPECT_TRUE(ParseScript("", "empty").empty());
}

TEST(ScriptParseTest, AByteOrderMarkAtTheStartIsNotPartOfTheFirstLine) {
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // \xBF1 would be read as one escape and the time would be lost.
    auto commands = ParseScript("\xEF\xBB\xBF" "1 quit\n", "bom.txt");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, Kind::Quit);
    EXPECT_EQ(commands[0].atMicros, 1000000);
}

// Each problem is only a part of the expected message, so several rows name just its start. Bad
// input of any kind listed here must throw while parsing, before a single command has run.
TEST(ScriptParseTest, ABadLineIsNamedByFileAndNumber) {
    struct Case {
        std::string line;
        std::string problem;
    };
    const Case cases[] = {
        {"soon tap X", "not a time"},
        {"-1 quit", "not a time"},
        {"1", "a command is missing"},
        {"1 tapp X", "unknown command 'tapp'"},
        {"1 tap", "tap needs an object name"},
        {"1 key home", "the keys are back, escape, space, enter, tab, shift+tab, up, down, left, right, 1, 2, 3, f11"},
        {"1 key Tab", "the keys are"},
        {"1 pad x", "the pad's buttons are a, b, start, up, down, left, right"},
        {"1 pad", "the pad's buttons are"},
        {"1 screenshot", "screenshot needs a FILE.png"},
        {"1 screenshot shot.jpg", "screenshot needs a FILE.png"},
        {"1 quit now", "quit takes nothing"},
        {"1 social wave", "social takes 'hide' or 'show'"},
        {"1 set Sprite.width", "set needs TYPE.FIELD and a value"},
        {"1 set width 3", "set needs TYPE.FIELD and a value"},
        {"1 set Sprite. 3", "set needs TYPE.FIELD and a value"},
        {"1 set Sprite.width [3,", "'[3,' is not a JSON value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            // The bad line is put third, after a valid command and a comment, so the message must
            // begin with "play.txt:3: ". That also shows that one bad line rejects the whole
            // script.
            ParseScript("0 quit\n# fine so far\n" + c.line + "\n", "play.txt");
            // Without this, a line that parsed would pass the test unnoticed, as the checks sit in
            // the catch block.
            ADD_FAILURE() << "parsed";
        } catch (const ScriptError& e) {
            const std::string message = e.what();
            // rfind with position 0 can match only at the very start, which makes this a test for
            // a prefix.
            EXPECT_EQ(message.rfind("play.txt:3: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

// Every key and pad button a script can press is listed in --help (and so on the man page,
// which is made from it), in the order the parser knows them.
TEST(ScriptParseTest, HelpListsEveryKeyAndPadButtonAScriptCanPress) {
    std::string help = UsageText();
    // Cuts out the --script entry, up to the next line that begins an option. If it were the last
    // entry, `to` would be npos and substr would run to the end of the text.
    const auto from = help.find("--script FILE"), to = help.find("\n  --", from + 1);
    ASSERT_NE(from, std::string::npos);
    help = help.substr(from, to - from);
    // One line of text, as the wrapping falls anywhere.
    std::string text;
    for (std::size_t i = 0; i < help.size(); ++i) {
        if (help[i] != '\n') {
            text += help[i];
            continue;
        }
        while (i + 1 < help.size() && help[i + 1] == ' ') ++i;
        text += ' ';
    }
    // Builds the list from the parser's own table and looks for it between its introduction and a
    // closing bracket. The bracket matters: without it, a help text with further names after the
    // last one would still match.
    auto listed = [&](const std::string& list, auto names) {
        std::string expected;
        for (const auto& name : names) expected += (expected.empty() ? "" : ", ") + std::string(name);
        EXPECT_NE(text.find(list + expected + ")"), std::string::npos) << "expected " << expected << " in: " << text;
    };
    std::vector<std::string> keys;
    for (const ScriptKey& k : kScriptKeys) keys.push_back(k.name);
    listed("'AT key KEY' (", keys);
    listed("'AT pad BUTTON' (a game controller's ", EnumNames<PadButton>::names);
    // The other direction: each name in the tables, and so in the help, must also be accepted by
    // the parser.
    for (const ScriptKey& k : kScriptKeys) EXPECT_NO_THROW(ParseScript(std::string("1 key ") + k.name, "s")) << k.name;
    for (const char* b : EnumNames<PadButton>::names) EXPECT_NO_THROW(ParseScript(std::string("1 pad ") + b, "s")) << b;
}

/// A small scene: one button in the middle, one elsewhere that goes inactive.
class ScriptRunTest : public ::testing::Test {
protected:
    // The Play button notes the frame of each click, and the log receiver keeps errors only. Echo
    // to standard error is switched off because the tests provoke errors on purpose.
    ScriptRunTest() {
        Button& b = AddButton("Play", {0, 0, 0});
        b.clickCallbacks.push_back([this] { clickFrames.push_back(engine.FrameCount()); });
        AddButton("Hidden", {300, 300, 0}).Object().SetActive(false);
        logId = Log::AddReceiver([this](const std::string& m, const std::string&, LogKind k) {
            if (k == LogKind::Error) errors.push_back(m);
        });
        Log::SetEchoToStderr(false);
    }
    // Echo and receivers outlive a single test, so both are undone here. The receiver holds `this`
    // and must not be called once the fixture is gone.
    ~ScriptRunTest() override {
        Log::SetEchoToStderr(true);
        Log::RemoveReceiver(logId);
    }

    // Each call makes a Panel of its own, so the scene has two objects of that name. The sprite's
    // 200 by 100 gives the button a size for the pointer to hit.
    Button& AddButton(const std::string& name, Vec3 at) {
        SceneObject& o = engine.CreateObject("Panel").CreateChild(name);
        o.localPosition = at;
        auto& s = o.AddComponent<Sprite>();
        s.width = 200;
        s.height = 100;
        return o.AddComponent<Button>();
    }

    /// Steps like the headless front end: a frame, then whatever the script has due.
    void RunFrames(ScriptRunner& runner, int frames) {
        // `frames` is an upper limit, as a quit ends the loop early. The engine must step before
        // RunDue: a command due at 0.5 s runs after frame 30 and its input is seen in frame 31.
        // The back key is read last, once the step has taken it in.
        for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
            engine.StepFixed();
            runner.RunDue(engine, engine.RealMicros());
            if (input.BackPressed()) backFrames.push_back(engine.FrameCount());
        }
    }

    // Must stay the first of these members: the drawer and the input are built from it, and it has
    // to outlive them.
    Engine engine;
    NullRenderer renderer;
    UiDrawer drawer{engine, renderer};
    Input input{engine};
    std::vector<std::int64_t> clickFrames;
    std::vector<std::int64_t> backFrames;
    std::vector<std::string> errors;
    int logId = 0;
};

TEST_F(ScriptRunTest, TapsGoThroughThePointerAtTheirTime) {
    ScriptRunner runner(ParseScript("0.5 tap Play\n1 tap Panel/Play\n", "s"));
    RunFrames(runner, 90);
    // Due after frame 30 (0.5 s): pointer down in frame 31, up and click in frame 32.
    EXPECT_EQ(clickFrames, (std::vector<std::int64_t>{32, 62}));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(runner.Done());
}

TEST_F(ScriptRunTest, BackKeyScreenshotAndQuit) {
    // The back key is due after frame 15 (0.25 s) and is seen in frame 16. Quit is due after frame
    // 60 and stops the loop there, so the screenshot at 2 s never runs and the runner is not done.
    ScriptRunner runner(ParseScript("0.25 key back\n0.5 screenshot a.png\n1 quit\n2 screenshot late.png\n", "s"));
    RunFrames(runner, 200);
    EXPECT_EQ(backFrames, (std::vector<std::int64_t>{16}));
    EXPECT_EQ(renderer.ScreenshotRequests(), (std::vector<std::string>{"a.png"}));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.FrameCount(), 60);
    EXPECT_FALSE(runner.Done());
}

TEST_F(ScriptRunTest, SocialHideAndShowReachTheSocialServiceAtTheirTime) {
    ScriptRunner runner(ParseScript("0.5 social hide\n1 social show\n", "s"));
    std::vector<std::pair<std::int64_t, bool>> calls;
    // The runner calls this directly from RunDue, without a trip through the input, so the calls
    // carry frames 30 and 60 themselves and not the ones after.
    runner.onSocialVisibility = [&](bool shown) { calls.emplace_back(engine.FrameCount(), shown); };
    RunFrames(runner, 90);
    EXPECT_EQ(calls, (std::vector<std::pair<std::int64_t, bool>>{{30, false}, {60, true}}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptRunTest, AMissingOrInactiveObjectIsLoggedAndTheScriptGoesOn) {
    // Three ways to miss: no such object, an inactive one, which is reported just like a missing
    // one, and an active one without a button. The last tap is due after frame 24, early enough
    // for its click to fall within the 40 frames.
    ScriptRunner runner(ParseScript("0.1 tap Nobody\n0.2 tap Hidden\n0.3 tap Panel\n0.4 tap Play\n", "s"));
    RunFrames(runner, 40);
    EXPECT_EQ(errors, (std::vector<std::string>{"script: no active object Nobody", "script: no active object Hidden",
                                                "script: Panel has no live button"}));
    EXPECT_EQ(clickFrames.size(), 1u);
}

TEST_F(ScriptRunTest, FocusKeysAndPadButtonsPressWhatAPlayersKeysWould) {
    // Play has no key of its own: Space finds no main control until Tab has put the focus on
    // it; then Enter and the pad's A press it, the pad's B is the back key, and a tap takes
    // the ring away again.
    ScriptRunner runner(ParseScript("0.1 key space\n0.5 key tab\n0.6 key enter\n1 pad a\n1.5 pad b\n"
                                    "1.6 key escape\n2 tap Play\n2.5 key enter\n3 pad down\n3.1 pad start\n",
                                    "s"));
    // 150 frames are 2.5 s, so the Enter at 2.5 s is only just handed in and the pad's commands at
    // 3 s and later are still to come.
    RunFrames(runner, 150);
    EXPECT_EQ(clickFrames.size(), 3u);  // Enter, A and the tap
    EXPECT_EQ(backFrames.size(), 2u);
    EXPECT_FALSE(input.GetFocus().Shown()) << "the ring shows on the pad's move only";
    // Another 40 frames reach about 3.17 s. They cover the pending Enter, which must press nothing
    // because the tap took the ring away, then the pad's Down, which shows the ring, and Start.
    RunFrames(runner, 40);
    EXPECT_TRUE(input.GetFocus().Shown());
    EXPECT_EQ(clickFrames.size(), 3u) << "Start presses the main control, and there is none";
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptRunTest, SetWritesADeclaredFieldOfTheFirstLiveComponentOfItsType) {
    // The first two commands are valid. The other three fail in different ways: an unknown type,
    // an unknown field and a value of the wrong kind.
    ScriptRunner runner(ParseScript("0.1 set Sprite.width 321\n0.1 set Sprite.fillAmount 0.5\n"
                                    "0.2 set Nobody.width 1\n0.2 set Sprite.nope 1\n0.2 set Sprite.width \"wide\"\n",
                                    "s"));
    RunFrames(runner, 20);
    const Sprite* play = engine.Find("Play")->GetComponent<Sprite>();
    // Also shows that the refused "wide" at 0.2 s left the earlier 321 in place.
    EXPECT_EQ(play->width, 321);  // the inactive button's sprite is not the first live one
    EXPECT_FLOAT_EQ(play->fillAmount, 0.5f);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "script: no live Nobody for 'set Nobody.width'");
    EXPECT_EQ(errors[1], "script: Sprite declares no field 'nope' to set");
    // Only the start is compared; the rest of the message describes the value that did not fit.
    EXPECT_EQ(errors[2].rfind("script: Sprite.width: ", 0), 0u) << errors[2];
}

}  // namespace
}  // namespace bv
