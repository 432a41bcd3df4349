// Playing scripts: frames, conditions, failures and the commands that only work before the first scene.
#include "AutomationTestKit.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TempContent.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace lp {
namespace {

using autotest::OnUpdate;
using autotest::ScriptTest;
using ::testing::HasSubstr;

struct FrameCase {
  const char* script;
  float dt;
  uint64_t frames;
};

TEST_F(ScriptTest, TimeIsCountedInFramesOfTheProgramsFrameTime) {
  // Seconds divided by the frame time must come out as the nearest whole number. Float error makes
  // that matter: 0.1f is slightly above 0.1, so 1 / 0.1f is just under 10 and truncating would
  // give 9, while 0.02f is slightly below 0.02, so 0.5 / 0.02f is just over 25 and rounding up
  // would give 26. Commands add up: 10 + 3 + 5 = 18.
  const FrameCase cases[] = {
      {"wait 2", 1.0f / 60.0f, 120},
      {"wait 0.5", 0.02f, 25},
      {"wait 0.3", 1.0f / 30.0f, 9},
      {"frames 7", 1.0f / 60.0f, 7},
      {"wait 0", 1.0f / 60.0f, 0},
      {"wait 1\nframes 3\nwait 0.5", 0.1f, 18},
      // The longest wait a script may write, at the finest frame time the program takes, still counts.
      {"wait 0", 1e-30f, 0},
  };
  for (const FrameCase& c : cases) {
    // A world for each case starts frameCount at zero, so it can be compared with the runner's own
    // count.
    World w;
    // beforeFrame runs the commands that are due and returns true while the script needs another
    // frame; the caller then plays exactly one. It returns false once the script has ended, so
    // wait 0 plays none.
    ScriptRunner r = ScriptRunner::fromText(c.script, "t.txt", c.dt);
    while (r.beforeFrame(w)) w.frame(c.dt);
    EXPECT_EQ(r.exitCode(), 0) << c.script;
    EXPECT_EQ(r.failure(), "") << c.script;
    EXPECT_EQ(r.framesRun(), c.frames) << c.script;
    EXPECT_EQ(w.time().frameCount, c.frames) << c.script;
    EXPECT_FALSE(r.beforeFrame(w)) << "an ended script stays ended: " << c.script;
  }
}

TEST_F(ScriptTest, AFailingExpectationStopsTheScriptAtItsLine) {
  world.createObject("Door")->setActive(false);
  ScriptRunner r = runner("# the door stays shut\n"
                          "wait 0.5\n"
                          "\n"
                          "expect inactive Door\n"
                          "expect active Door\n"
                          "wait 10\n");
  // 1 means that a line failed during play; a script that can't be read or parsed ends with 2.
  EXPECT_EQ(play(r), 1);
  EXPECT_EQ(r.failure(), "t.txt:5: expected Door to be active but it is inactive");
  EXPECT_EQ(r.currentLine(), 5);
  EXPECT_EQ(world.time().frameCount, 30u) << "nothing after the failing line runs";
  EXPECT_TRUE(r.finished());
}

// Shared by the tables of three tests. The message leaves out "t.txt:1: ", which the loops add to
// a message that isn't empty, since each case is a script of one line.
struct ConditionCase {
  const char* line;
  const char* failure; // "" when the expectation holds
};

TEST_F(ScriptTest, ActivityChecksFindObjectsByPathNameOrIdAndSayWhyTheyFail) {
  SceneObject* canvas = world.createObject("Canvas");
  SceneObject* popup = world.createObject("Popup", canvas);
  SceneObject* ok = world.createObject("OK", popup);
  ok->setFileId("okButton");
  // Clears only Popup's own flag. OK keeps its flag but counts as inactive through its parent,
  // which is why the failing check for active names Canvas/Popup as the reason.
  popup->setActive(false);
  world.createObject("Hud", canvas)->setFileId("hud");

  // A failed search is worded by the way the target is written: Canvas/Gone is a path, #gone an id
  // and plain Gone a name. The checks change nothing in the world, so the cases can share it.
  const ConditionCase cases[] = {
      {"expect active Canvas", ""},
      {"expect active Canvas/Hud", ""},
      {"expect active #hud", ""},
      {"expect inactive Canvas/Popup/OK", ""},
      {"expect inactive #okButton", ""},
      {"expect missing Canvas/Gone", ""},
      {"expect missing #gone", ""},
      // A misspelt target must not pass as hidden: `missing` is the check for absence.
      {"expect inactive Canvas/Gone",
       "expected Canvas/Gone to be inactive but no object has the path Canvas/Gone"},
      {"expect inactive #gone", "expected #gone to be inactive but no object has the id #gone"},
      {"expect missing #okButton", "expected no object at #okButton but there is Canvas/Popup/OK"},
      {"expect active Canvas/Popup/OK",
       "expected Canvas/Popup/OK to be active but its parent Canvas/Popup is inactive"},
      {"expect active #okButton", "expected #okButton to be active but its parent Canvas/Popup is inactive"},
      {"expect active Canvas/Popup", "expected Canvas/Popup to be active but it is inactive"},
      {"expect active Canvas/Gone",
       "expected Canvas/Gone to be active but no object has the path Canvas/Gone"},
      {"expect active #gone", "expected #gone to be active but no object has the id #gone"},
      {"expect active Gone", "expected Gone to be active but no object is named Gone"},
      {"expect inactive #hud", "expected #hud to be inactive but it is active"},
  };
  for (const ConditionCase& c : cases) {
    ScriptRunner r = runner(c.line);
    play(r);
    EXPECT_EQ(r.failure(), *c.failure ? std::string("t.txt:1: ") + c.failure : "") << c.line;
  }
}

TEST_F(ScriptTest, UntilAdvancesFramesUntilTheConditionHolds) {
  SceneObject* door = world.createObject("Door");
  door->setActive(false);
  // The callback runs inside the frame and its count starts at 1. The door opens during frame 30
  // and the runner looks again before the next one, so 30 frames are played and not 31.
  onUpdate([&](OnUpdate& u) {
    if (u.frames == 30) door->setActive(true);
  });
  ScriptRunner r = runner("until active Door 2\nexpect active Door");
  EXPECT_EQ(play(r), 0) << r.failure();
  EXPECT_EQ(r.framesRun(), 30u) << "the script goes on as soon as the frame that opened the door ends";
}

TEST_F(ScriptTest, UntilFailsOnceItsTimeoutHasPassed) {
  world.createObject("Door")->setActive(false);
  // The timeout counts from the moment the until line is reached, not from the start of the
  // script: 60 frames for the wait, then 120 for the 2 seconds.
  ScriptRunner r = runner("wait 1\nuntil active Door 2\n");
  EXPECT_EQ(play(r), 1);
  EXPECT_EQ(r.failure(), "t.txt:2: expected Door to be active within 2 s but it is inactive after 2 s");
  EXPECT_EQ(r.framesRun(), 60u + 120u);

  // A second runner on the same world starts its own count at zero, so the 180 frames already
  // played are not part of the 60 * 60 = 3600 expected here.
  ScriptRunner byDefault = runner("until active Door");
  EXPECT_EQ(play(byDefault), 1);
  EXPECT_EQ(byDefault.framesRun(), 3600u) << "until waits 60 s unless told otherwise";
  EXPECT_THAT(byDefault.failure(), HasSubstr("within 60 s"));
}

TEST_F(ScriptTest, PrefsCompareAsTheTypeTheStoreHolds) {
  world.prefs().setInt("coins", 250);
  world.prefs().setFloat("volume", 0.8f);
  world.prefs().setString("name", "Sam Lee");
  world.prefs().setString("code", "0042");

  // The stored type decides how the written value is read. 250.0 doesn't match the int 250
  // although the numbers are equal, and 42 doesn't match the string 0042 because strings compare
  // by character. The volume 0.8 would fail an exact comparison as doubles, since 0.8f widened is
  // about 0.800000012.
  const ConditionCase cases[] = {
      {"expect prefs coins 250", ""},
      {"expect prefs volume 0.8", ""},
      {"expect prefs name \"Sam Lee\"", ""},
      {"expect prefs code 0042", ""},
      {"expect prefs coins 251", "expected prefs \"coins\" to be 251 but it holds the int 250"},
      {"expect prefs coins 250.0", "expected prefs \"coins\" to be 250.0 but it holds the int 250"},
      {"expect prefs coins rich", "expected prefs \"coins\" to be rich but it holds the int 250"},
      {"expect prefs volume 0.5", "expected prefs \"volume\" to be 0.5 but it holds the float 0.8"},
      {"expect prefs code 42", "expected prefs \"code\" to be 42 but it holds the string \"0042\""},
      {"expect prefs level 1", "expected prefs \"level\" to be 1 but it is not set"},
  };
  for (const ConditionCase& c : cases) {
    ScriptRunner r = runner(c.line);
    play(r);
    EXPECT_EQ(r.failure(), *c.failure ? std::string("t.txt:1: ") + c.failure : "") << c.line;
  }
}

TEST_F(ScriptTest, TheLogConditionSeesOnlyLinesWrittenSinceTheScriptBegan) {
  // Logged before the runner is made, so the last check must not find it even though the text
  // matches.
  log("No Objective Found");
  ScriptRunner r = runner("until log \"level 3 started\" 1\nexpect log \"No Objective\"");
  onUpdate([](OnUpdate& u) {
    // The wanted text is in the middle of this line, so a match on the whole line would time out.
    // It arrives in frame 5, well inside the 60 frames allowed.
    if (u.frames == 5) log("loading: level 3 started at 12:00");
  });
  EXPECT_EQ(play(r), 1);
  EXPECT_EQ(r.framesRun(), 5u);
  EXPECT_EQ(r.failure(),
            "t.txt:2: expected the log to contain \"No Objective\" but no line written since the "
            "script began does");
}

TEST_F(ScriptTest, TheTimeScaleIsComparedWithTheGivenOperator) {
  // With the scale at 0, swapping the two sides would turn the first row into 1 < 0, so the order
  // of the operands is checked too. The rows that compare with 0 tell >= from >.
  world.time().timeScale = 0;
  const ConditionCase cases[] = {
      {"expect timescale < 1", ""},
      {"expect timescale <= 0", ""},
      {"expect timescale == 0", ""},
      {"expect timescale >= 0", ""},
      {"expect timescale > 0", "expected the time scale > 0 but it is 0"},
      {"expect timescale == 1", "expected the time scale == 1 but it is 0"},
  };
  for (const ConditionCase& c : cases) {
    ScriptRunner r = runner(c.line);
    play(r);
    EXPECT_EQ(r.failure(), *c.failure ? std::string("t.txt:1: ") + c.failure : "") << c.line;
  }
}

TEST_F(ScriptTest, TheSoundConditionsSeeWhatWasHeardAndWhatMusicPlaysNow) {
  lp::test::TempContent content;
  lp::installAudio(world);
  content.writeWav("jingle", 0.5, 8000);
  content.writeWav("music", 2.0, 8000);
  lp::SceneObject* speaker = world.createObject("Speaker");
  auto* source = speaker->addBehaviour<lp::AudioSource>();
  // The callback has to be what starts the music; if it played from the outset, the script's wait
  // for it would prove nothing.
  source->playOnAwake = false;
  source->clip = lp::SoundClip("music");
  source->loop = true;
  onUpdate([source](OnUpdate& u) {
    if (u.frames == 3) source->playOneShot(lp::SoundClip("jingle"));
    if (u.frames == 5) source->play();
    if (u.frames == 200) source->stop();
  });
  ScriptRunner before = runner("expect heard jingle");
  EXPECT_EQ(play(before), 1);
  EXPECT_EQ(before.failure(),
            "t.txt:1: expected the sound \"jingle\" to have been heard but it has not played");

  // The two until lines end after frames 3 and 5. One second later, at frame 65, the jingle still
  // counts as heard and the music is playing. Three more seconds lead to frame 245, past the stop
  // in frame 200, so the last line fails.
  ScriptRunner r = runner("until heard jingle 1\nexpect heard jingle\nuntil playing music 1\n"
                          "wait 1\nexpect heard jingle\nexpect playing music\nwait 3\nexpect playing music");
  EXPECT_EQ(play(r), 1);
  EXPECT_EQ(r.failure(), "t.txt:8: expected \"music\" to be playing but it is not playing")
      << "a one-shot is not music, and stopped music no longer plays";
}

TEST_F(ScriptTest, TheSceneConditionFollowsSceneLoads) {
  addScenes({{"Menu", [](World& w) { w.createObject("Title"); }},
             {"Level", [](World& w) { w.createObject("Hud"); }}});
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  onUpdate([](OnUpdate& u) {
    // Asked for during frame 10, the load is done by the check that follows that frame, so until
    // passes with 10 frames played and Hud can be found at once.
    if (u.frames == 10) u.world().loadScene("Level");
  });
  ScriptRunner r = runner("expect scene Menu\nuntil scene Level 1\nexpect active Hud\nexpect scene Menu");
  EXPECT_EQ(play(r), 1);
  EXPECT_EQ(r.framesRun(), 10u);
  EXPECT_EQ(r.failure(), "t.txt:4: expected scene \"Menu\" but the scene is \"Level\"");
}

TEST_F(ScriptTest, SetPrefsAndSeedApplyBeforeTheFirstSceneLoads) {
  // The scene's builder copies the stored coins here, which shows whether they were set before it
  // ran. -1 remains if the builder doesn't run or the key isn't set.
  int coinsAtAwake = -1;
  addScenes({{"Menu", [&](World& w) { coinsAtAwake = w.prefs().getInt("coins", -1); }}});
  ScriptRunner r = runner("# a rich player with a fixed seed\n"
                          "set-prefs coins 250\n"
                          "set-prefs volume 0.5\n"
                          "set-prefs name \"Sam\"\n"
                          "set-prefs code \"7\"\n"
                          "seed 7\n"
                          "expect prefs coins 250\n");
  // Has to come before the scene loads. It applies the set-prefs and seed lines at the top, and
  // play then goes on after them instead of meeting them again, which would fail.
  r.preload(world);
  Random expected(7);
  // Compared before the scene loads, because each draw moves the generator on and a fresh
  // Random(7) matches it only from the first number.
  EXPECT_EQ(world.random().next(), expected.next());
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  EXPECT_EQ(coinsAtAwake, 250);
  EXPECT_EQ(world.prefs().getFloat("volume"), 0.5f);
  EXPECT_EQ(world.prefs().getString("name"), "Sam");
  EXPECT_EQ(world.prefs().getString("code"), "7");
  EXPECT_EQ(play(r), 0) << r.failure();
}

TEST_F(ScriptTest, SetPrefsOrSeedOnceTheGameRunsFailsWithAClearMessage) {
  addScenes({{"Menu", [](World&) {}}});
  {
    ScriptRunner r = runner("set-prefs coins 1\nwait 1\nseed 3\n");
    r.preload(world);
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    EXPECT_EQ(play(r), 1);
    EXPECT_EQ(r.failure(),
              "t.txt:3: expected seed before the first scene loads (at the top of the script) but "
              "it comes after line 2, which played once the scene was loaded");
    EXPECT_EQ(world.time().frameCount, 60u);
  }
  {
    // preload is never called here, so play meets the set-prefs line and refuses it. The key is
    // gems because the first block has already set coins in this shared world.
    ScriptRunner r = runner("set-prefs gems 1\n");
    EXPECT_EQ(play(r), 1);
    EXPECT_EQ(r.failure(), "t.txt:1: expected set-prefs before the first scene loads but the program did not "
                           "preload the script");
    EXPECT_FALSE(world.prefs().hasKey("gems"));
  }
  {
    ScriptRunner r = runner("set-prefs gems 1\n");
    r.preload(world); // too late: a scene is already loaded
    // The refusal happens inside preload, before any call to beforeFrame, so a program can check
    // finished() right after it.
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(r.failure(),
              "t.txt:1: expected set-prefs before the first scene loads but the scene \"Menu\" is "
              "already loaded");
    EXPECT_FALSE(world.prefs().hasKey("gems"));
  }
}

TEST_F(ScriptTest, AScriptThatDoesNotParseNeverTouchesTheWorld) {
  // The first line is valid and would set coins if lines were applied as they are read. The whole
  // text is parsed first, so the misspelt third line keeps it from running.
  ScriptRunner r = runner("set-prefs coins 5\nwait 1\nwiat 2\n");
  EXPECT_TRUE(r.finished());
  EXPECT_EQ(r.exitCode(), 2);
  EXPECT_THAT(r.failure(), ::testing::StartsWith("t.txt:3: expected a command ("));
  r.preload(world);
  EXPECT_FALSE(r.beforeFrame(world));
  EXPECT_FALSE(world.prefs().hasKey("coins"));
}

TEST_F(ScriptTest, HeadlessScreenshotsLogALineAndTheWindowHookGetsTheResolvedPath) {
  const std::string folder = ::testing::TempDir() + "script_shots";
  // Clears what an earlier run left, as an old shots directory would satisfy the is_directory
  // check below.
  std::filesystem::remove_all(folder);
  {
    // With no hook set, the command logs a line that contains the file name and passes. The line
    // is written after the script began, so expect log can see it.
    ScriptRunner r = runner("screenshot shots/end.png\nexpect log \"shots/end.png\"");
    EXPECT_EQ(play(r), 0) << r.failure();
  }
  {
    ScriptRunner r = runner("screenshot shots/end.png\nscreenshot broken.png");
    r.setOutputFolder(folder);
    std::vector<std::string> taken;
    // The hook returns whether the file was written, and false fails the line. It just records the
    // path here, so the shots directory found below was made by the runner.
    r.screenshot = [&](const std::string& path) {
      taken.push_back(path);
      return path.find("broken") == std::string::npos;
    };
    EXPECT_EQ(play(r), 1);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], folder + "/shots/end.png");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/shots")) << "the window only writes the file";
    EXPECT_EQ(r.failure(),
              "t.txt:2: expected a screenshot in " + folder + "/broken.png but it could not be written");
  }
}

TEST_F(ScriptTest, AScriptFilesScreenshotsLandBesideItUnlessTheProgramNamesAFolder) {
  const std::string folder = ::testing::TempDir() + "script_file_folder";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder + "/level01.txt");
    out << "# ends on the results popup\nwait 0.1\nscreenshot results.png\n";
  }
  // No output folder is set on this runner, so the relative name in the script resolves against
  // the folder of the script file.
  ScriptRunner r = ScriptRunner::fromFile(folder + "/level01.txt", kDt);
  ASSERT_FALSE(r.finished()) << r.failure();
  std::string taken;
  r.screenshot = [&](const std::string& path) {
    taken = path;
    return true;
  };
  EXPECT_EQ(play(r), 0) << r.failure();
  EXPECT_EQ(taken, folder + "/results.png");
  EXPECT_EQ(r.framesRun(), 6u);

  // Errors in reading the file act like parse errors: the runner is finished from the start with
  // code 2, and there is no line number to report.
  ScriptRunner missing = ScriptRunner::fromFile(folder + "/level02.txt", kDt);
  EXPECT_TRUE(missing.finished());
  EXPECT_EQ(missing.exitCode(), 2);
  EXPECT_EQ(missing.failure(), folder + "/level02.txt: expected a readable script file but there is none");
  ScriptRunner aFolder = ScriptRunner::fromFile(folder, kDt);
  EXPECT_EQ(aFolder.exitCode(), 2);
  EXPECT_EQ(aFolder.failure(), folder + ": expected a readable script file but it is a folder");
}

TEST_F(ScriptTest, KeysAreHeldFromPressToReleaseAndAKeyTapLastsOneFrame) {
  int wHeld = 0, spaceDowns = 0, spaceHeld = 0;
  std::string typed;
  // getKey is true in each frame that the key is down and getKeyDown just in the frame where it
  // goes down, so the sums count frames held and presses.
  onUpdate([&](OnUpdate&) {
    wHeld += input->getKey("w");
    spaceDowns += input->getKeyDown("space");
    spaceHeld += input->getKey("space");
    typed += input->textThisFrame();
  });
  ScriptRunner r = runner("press W\nwait 0.5\nrelease W\nkey Space\ntype \"1234\"\nframes 3");
  EXPECT_EQ(play(r), 0) << r.failure();
  EXPECT_EQ(wHeld, 30);
  EXPECT_EQ(spaceDowns, 1);
  EXPECT_EQ(spaceHeld, 1);
  EXPECT_EQ(typed, "1234");
  // press and release take no frames of their own. key takes two, one with the key down and one
  // for letting go, and type takes one for its whole text.
  EXPECT_EQ(r.framesRun(), 30u + 2u + 1u + 3u);
}

TEST_F(ScriptTest, HoldAxisWritesTheAxisForItsFramesThenLetsGo) {
  std::vector<float> vertical, steer;
  onUpdate([&](OnUpdate& u) {
    vertical.push_back(TouchInput::of(u.world())->getAxisRaw("Vertical"));
    // Reading Steer here also makes it an axis that the game uses; without this line the script's
    // second hold would fail.
    steer.push_back(TouchInput::of(u.world())->getAxisRaw("Steer"));
  });
  ScriptRunner r = runner("hold-axis Vertical 1 0.5\nframes 2\nhold-axis Steer -0.5 0.25\nframes 2");
  EXPECT_EQ(play(r), 0) << r.failure();
  ASSERT_EQ(vertical.size(), 30u + 2u + 15u + 2u);
  EXPECT_EQ(std::count(vertical.begin(), vertical.begin() + 30, 1.0f), 30)
      << "from the first frame of the hold";
  // The 19 zeros are the 2 idle frames, the 15 of the Steer hold (0.25 s at 60 frames a second)
  // and the last 2. Steer is zero for the 32 frames before its hold and the 2 after it, 34 in all.
  EXPECT_EQ(std::count(vertical.begin() + 30, vertical.end(), 0.0f), 19) << "and not a frame longer";
  EXPECT_EQ(std::count(steer.begin() + 32, steer.begin() + 47, -0.5f), 15);
  EXPECT_EQ(std::count(steer.begin(), steer.end(), 0.0f), 34);
}

TEST_F(ScriptTest, HoldAxisHoldsSeveralAxesTogetherAndLetsGoOfAll) {
  std::vector<float> vertical, horizontal;
  onUpdate([&](OnUpdate& u) {
    vertical.push_back(TouchInput::of(u.world())->getAxisRaw("Vertical"));
    horizontal.push_back(TouchInput::of(u.world())->getAxisRaw("Horizontal"));
  });
  // The last number is the duration of both pairs. Held at once they take 30 frames; one after the
  // other they would take 60.
  ScriptRunner r = runner("hold-axis Vertical 1 Horizontal -0.5 0.5\nframes 2");
  EXPECT_EQ(play(r), 0) << r.failure();
  ASSERT_EQ(vertical.size(), 30u + 2u);
  EXPECT_EQ(std::count(vertical.begin(), vertical.begin() + 30, 1.0f), 30);
  EXPECT_EQ(std::count(horizontal.begin(), horizontal.begin() + 30, -0.5f), 30) << "steering while driving";
  EXPECT_EQ(vertical.back(), 0.0f);
  EXPECT_EQ(horizontal.back(), 0.0f);
}

TEST_F(ScriptTest, AnAxisNothingInTheGameUsesFailsAtItsLine) {
  // "Steer" above was read by the game before the script held it; "Nope" is read by nothing.
  ScriptRunner r = runner("frames 2\nhold-axis Nope 1 0.5");
  // The name passes the parser, since an axis outside the standard list may belong to the game. It
  // is looked up when its line is reached, after two frames in which the game could have read it.
  EXPECT_EQ(play(r), 1);
  EXPECT_EQ(r.failure(),
            "t.txt:2: expected an axis that a control or the game uses, named \"Nope\" but nothing in "
            "the running game reads or writes it (the standard axes are Horizontal, Vertical, Mouse X, "
            "Mouse Y, Mouse ScrollWheel)");
  EXPECT_EQ(r.framesRun(), 2u) << "it fails before holding anything";
}

TEST_F(ScriptTest, ScriptsNeedTheInputSystemToFeedTheGame) {
  World bare;
  ScriptRunner r = ScriptRunner::fromText("wait 0.1\nkey space", "t.txt", kDt);
  while (r.beforeFrame(bare)) bare.frame(kDt);
  EXPECT_EQ(r.failure(), "t.txt:2: expected an input system to play key but the world has none");
}

} // namespace
} // namespace lp
