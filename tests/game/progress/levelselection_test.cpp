/*
 * Drives the level grid in a simulated front end and compares what it shows with the saved game.
 * Most tests write "openlevel" (the highest level open, one past the grid once the last is won)
 * and "key" (the selected level), open the scene and let a frame pass before they read sprites,
 * positions or prefs back. GridView condenses the thirty buttons so that a whole screen compares
 * in a few lines. The last tests leave the screen out and run the level framework or the static
 * bookkeeping functions, which write the same values that the grid reads.
 */
#include "FrontEndWorld.h"

#include "game/ads/AdManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/progress/GridScroll.h"
#include "game/progress/levelmanager.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

#include <string>
#include <vector>

using namespace progresstest;

namespace {

const std::string kGrid = "LevelSelection/Canvas/Viewport/Scroller/Grid";
const std::string kConsent = "LevelSelection/Canvas/ConsentPanel";
const std::string kScrollbar = "LevelSelection/Canvas/Scrollbar";
const std::string kScroller = "LevelSelection/Canvas/Viewport/Scroller";

// Levels count from 1 in these paths, whereas a button's child index in the grid counts from 0.
std::string button(int level) { return kGrid + "/Level" + std::to_string(level); }

/// What the grid shows, one character per level: 'i' its icon, 'L' the lock, 'f' any other face;
/// and which buttons carry the highlight and the tick.
struct GridView {
  // The first character is level 1. The string stays empty when the manager or the grid is not
  // found, so a comparison with thirty expected characters fails instead of crashing.
  std::string faces;
  std::vector<int> highlighted;
  std::vector<int> ticked;
};

class LevelSelection : public FrontEnd {
protected:
  // Reads the live scene, so at least one frame must have run since it opened; the buttons are
  // painted in that frame.
  GridView view() {
    GridView v;
    game::levelmanager* lm = get<game::levelmanager>("LevelSelection/LevelManager");
    lp::SceneObject* grid = at(kGrid);
    if (!lm || !grid) return v;
    for (size_t i = 0; i < grid->childCount(); ++i) {
      lp::SceneObject* b = grid->child(i);
      const std::string& sprite = b->get<lp::Image>()->sprite;
      // The icon is looked up only within levelIcons, so a level past the end of a short list
      // falls through to 'L' or 'f' rather than being read outside the vector.
      v.faces += i < lm->levelIcons.size() && sprite == lm->levelIcons[i] ? 'i'
                 : sprite == lm->lockImage                                ? 'L'
                                                                          : 'f';
      // The two marks are told apart by child order alone: child 0 is the highlight and child 1
      // the tick. Reordering a button's children in the scene would swap the two results.
      if (b->child(0)->activeSelf()) v.highlighted.push_back(static_cast<int>(i) + 1);
      if (b->child(1)->activeSelf()) v.ticked.push_back(static_cast<int>(i) + 1);
    }
    return v;
  }
  // Both values have to be stored before the scene opens, because the screen reads them as it
  // starts.
  void openWith(int openlevel, int key) {
    prefs().setInt("openlevel", openlevel);
    prefs().setInt("key", key);
    open("levelselecion");
    frames(1);
  }
};

// faces(5, 25) is five 'i' followed by twenty-five 'L', the grid with levels 1 to 5 open.
std::string faces(int icons, int locks) { return std::string(icons, 'i') + std::string(locks, 'L'); }

} // namespace

// Takes the player's route through Boot and the menu button instead of opening the scene directly,
// because the defaults checked below get written on the way.
TEST_F(LevelSelection, freshInstallReachesTheGridWithOnlyLevelOneOpenAndSelected) {
  open("Boot");
  frames(2);
  ASSERT_EQ(scene(), "Menu");
  press("Canvas/LeftPanel/Levels");
  frames(2);
  ASSERT_EQ(scene(), "levelselecion");

  EXPECT_EQ(prefs().getInt("openlevel"), 1);
  EXPECT_EQ(prefs().getInt("key"), 1);
  EXPECT_FLOAT_EQ(prefs().getFloat("GlobalVolume"), 0.5f);
  EXPECT_FLOAT_EQ(prefs().getFloat("GlobalMusicVolume"), 0.5f);
  EXPECT_FLOAT_EQ(prefs().getFloat("GlobalSoundsVolume"), 0.5f);
  EXPECT_TRUE(prefs().hasKey("Coins"));
  // The fallback of -1 makes a stored 0 differ from a key that was never written.
  EXPECT_EQ(prefs().getInt("Coins", -1), 0);

  GridView v = view();
  EXPECT_EQ(v.faces, faces(1, 29));
  EXPECT_EQ(v.highlighted, std::vector<int>{1});
  EXPECT_TRUE(v.ticked.empty());
}

// Icons reach up to openlevel, ticks up to openlevel - 1, and the highlight follows key alone.
// With 5 and 3, levels 1 to 5 show their icons, 1 to 4 are ticked and only 3 is highlighted.
TEST_F(LevelSelection, gridFollowsUnlockedAndSelectedLevels) {
  struct Case {
    int openlevel, key;
    std::string faces;
    std::vector<int> highlighted, ticked;
  };
  // upTo(4) gives {1, 2, 3, 4}, the ticks expected when openlevel is 5.
  auto upTo = [](int last) {
    std::vector<int> t;
    for (int i = 1; i <= last; ++i) t.push_back(i);
    return t;
  };
  const Case cases[] = {
      {5, 3, faces(5, 25), {3}, {1, 2, 3, 4}},
      // Every won level keeps its tick, whichever level is selected: also those after it and those on
      // the lower rows and the next page.
      {12, 2, faces(12, 18), {2}, upTo(11)},
      {20, 19, faces(20, 10), {19}, upTo(19)},
      // The last level won: "openlevel" runs one past the grid.
      {31, 30, faces(30, 0), {30}, upTo(30)},
  };
  for (const Case& c : cases) {
    openWith(c.openlevel, c.key);
    GridView v = view();
    EXPECT_EQ(v.faces, c.faces) << c.openlevel << "/" << c.key;
    EXPECT_EQ(v.highlighted, c.highlighted) << c.openlevel << "/" << c.key;
    EXPECT_EQ(v.ticked, c.ticked) << c.openlevel << "/" << c.key;
  }
}

// The grid reads like a page of text: five levels to a row, three rows to a page, the second page of
// fifteen one scroll to the right.
TEST_F(LevelSelection, theGridReadsInRowsPageByPage) {
  openWith(30, 1);
  auto where = [this](int level) { return get<lp::RectTransform>(button(level))->anchoredPosition(); };
  // Positions are measured from the first button, so the grid may move as a whole without failing
  // the test; only its spacing is fixed here.
  const lp::Vec2 first = where(1);
  for (int level = 1; level <= 30; ++level) {
    // Level 23 has i = 22: page 1, row (22 % 15) / 5 = 1 and column 22 % 5 = 2. It must stand 1500
    // + 600 = 2100 to the right of level 1 and 225 below it.
    const int i = level - 1, page = i / 15, row = (i % 15) / 5, column = i % 5;
    const lp::Vec2 at = where(level);
    EXPECT_FLOAT_EQ(at.x, first.x + 1500.0f * page + 300.0f * column) << level;
    EXPECT_FLOAT_EQ(at.y, first.y - 225.0f * row) << level;
  }
  auto* scroll = get<game::GridScroll>("LevelSelection/Canvas/Viewport");
  ASSERT_TRUE(scroll);
  EXPECT_FLOAT_EQ(scroll->distance, 1500.0f) << "one scroll is one page";
}

TEST_F(LevelSelection, aStoredLevelOutsideTheGridHighlightsNothingAndLogsOnce) {
  // Zero, a negative number and one above thirty are the ways in which a stored level can miss the
  // grid.
  for (int key : {0, -4, 45}) {
    lp::Log::reset();
    size_t mark = lp::Log::mark();
    openWith(3, key);
    // More frames than painting needs, so a message repeated every frame would show up in the
    // count below.
    frames(3);
    GridView v = view();
    EXPECT_TRUE(v.highlighted.empty()) << key;
    EXPECT_EQ(v.faces, faces(3, 27)) << key;
    int lines = 0;
    for (const std::string& line : lp::Log::since(mark))
      if (line.find("has no button") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << key;
  }
  // The won levels are ticked all the same.
  EXPECT_EQ(view().ticked, (std::vector<int>{1, 2}));
}

TEST_F(LevelSelection, unlockedLevelsBeyondTheIconsKeepTheirDesignerFace) {
  prefs().setInt("openlevel", 5);
  prefs().setInt("key", 1);
  open("levelselecion");
  // Before the first frame, as a designer might have left the screen: two icons and plain faces.
  game::levelmanager* lm = get<game::levelmanager>("LevelSelection/LevelManager");
  ASSERT_NE(lm, nullptr);
  // The list can still be cut here because painting waits for the first frame. Levels 1 and 2 then
  // get icons, 3 to 5 are open but have none and keep "face", and 6 to 30 get the lock.
  lm->levelIcons.resize(2);
  for (int i = 1; i <= 30; ++i) get<lp::Image>(button(i))->sprite = "face";
  frames(1);
  EXPECT_EQ(view().faces, "iifff" + std::string(25, 'L'));
}

TEST_F(LevelSelection, tappingALockedLevelOnlyShowsTheConsentPanel) {
  openWith(5, 3);
  // Level 7 lies past openlevel 5, so the tap may only raise the panel; key has to stay at 3.
  press(button(7));
  frames(2);
  EXPECT_TRUE(activeAt(kConsent));
  EXPECT_EQ(prefs().getInt("key"), 3);
  EXPECT_EQ(scene(), "levelselecion");

  press(kConsent + "/Card/NoThanks");
  EXPECT_FALSE(activeAt(kConsent));
}

TEST_F(LevelSelection, tappingAnUnlockedLevelSelectsItAndOpensTheLoadingScreen) {
  for (int level : {4, 3}) { // the highlighted level loads again too
    openWith(5, 3);
    press(button(level));
    // Checked before the frame that brings up the loading screen: that screen shows the level from
    // key, so the choice must already be stored when it starts.
    EXPECT_EQ(prefs().getInt("key"), level);
    frames(1);
    EXPECT_EQ(scene(), "Loading") << level;
  }
}

TEST_F(LevelSelection, levelSkipVideoUnlocksOneMoreLevelAndReloadsTheScreen) {
  open("Boot"); // the advertising gateway starts in the first scene
  frames(2);
  openWith(5, 3);
  play(0.5f); // the rewarded video loads
  // The tapped level is 9, yet the reward raises openlevel by just one, from 5 to 6.
  press(button(9));
  press(kConsent + "/Card/Watch");
  frames(2);
  ASSERT_TRUE(ads->showing());
  play(1.2f); // watched to the end
  ads->closeShown();
  // The reward is looked for after the video has closed; these frames let it reach the saved game
  // and the screen reload.
  frames(3);
  EXPECT_EQ(prefs().getInt("openlevel"), 6);
  EXPECT_EQ(scene(), "levelselecion");
  EXPECT_FALSE(activeAt(kConsent));
  EXPECT_EQ(view().faces, faces(6, 24));
}

TEST_F(LevelSelection, scrollPositionSurvivesLeavingAndComingBack) {
  openWith(30, 1);
  lp::Scrollbar* bar = get<lp::Scrollbar>(kScrollbar);
  game::GridScroll* scroll = get<game::GridScroll>("LevelSelection/Canvas/Viewport");
  ASSERT_TRUE(bar && scroll);
  const float origin = get<lp::RectTransform>(kScroller)->anchoredPosition().x;
  // The scroller moves left as the bar's value grows. With a distance of 1500, a value of 0.75
  // puts it 1125 to the left of where it began.
  const float scrolled = origin - 0.75f * scroll->distance;
  bar->setValue(0.75f);
  frames(1);
  EXPECT_NEAR(get<lp::RectTransform>(kScroller)->anchoredPosition().x, scrolled, 0.01f);

  open("Menu");
  frames(1);
  open("levleselect"); // the same screen under its second name
  frames(1);
  // Bar and scroller are looked up again because the earlier pointers belong to the scene that was
  // left.
  EXPECT_FLOAT_EQ(get<lp::Scrollbar>(kScrollbar)->value(), 0.75f);
  EXPECT_NEAR(get<lp::RectTransform>(kScroller)->anchoredPosition().x, scrolled, 0.01f);
}

TEST_F(LevelSelection, draggingTheGridScrollsItWithoutOpeningALevel) {
  openWith(30, 1);
  lp::Input* input = lp::Input::of(*world);
  // The touch starts on an open level on purpose: a plain tap there would select level 3, so key
  // staying at 1 shows that the drag was not taken for a tap.
  lp::Vec2 from = get<lp::RectTransform>(button(3))->screenRect().center();
  input->touchDown(0, from);
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    input->touchMove(0, from - lp::Vec2(40.0f * i, 0));
    frames(1);
  }
  input->touchUp(0, from - lp::Vec2(400, 0));
  frames(2);
  // The bound is loose, since only a clear movement matters here; the next check is the exact one,
  // that the stored value is the bar's own.
  EXPECT_GT(get<lp::Scrollbar>(kScrollbar)->value(), 0.2f);
  EXPECT_FLOAT_EQ(prefs().getFloat("ScrollValue"), get<lp::Scrollbar>(kScrollbar)->value());
  EXPECT_EQ(prefs().getInt("key"), 1);
  EXPECT_EQ(scene(), "levelselecion");
}

TEST_F(LevelSelection, backKeyReturnsToTheMenu) {
  openWith(2, 1);
  lp::Input::of(*world)->pressKey("escape");
  frames(2);
  EXPECT_EQ(scene(), "Menu");
}

// ---- unlocking after a win --------------------------------------------------------------------------------

namespace {

/// One run of a level with nothing but the level framework: no money label, no HUD.
struct LevelRun {
  lp::World& world;
  lp::SceneObject* root;
  game::GameManager* gm;

  // The link to gm is set before the first frame, so LevelManager has it by the time it first
  // runs.
  explicit LevelRun(lp::World& w) : world(w) {
    root = w.createObject("Level");
    gm = w.createObject("GameManager", root)->addBehaviour<game::GameManager>();
    auto* lm = w.createObject("LevelManager", root)->addBehaviour<game::LevelManager>();
    lm->gameManager = gm;
    w.frame(kDt);
  }
  // The ninety frames let the win play out before the caller reads the prefs.
  void win() {
    gm->onSuccess();
    for (int i = 0; i < 90; ++i) world.frame(kDt);
  }
  // Everything hangs under root, so one destroy removes the run, and the extra frame lets that
  // take effect before another run is built in the same world.
  ~LevelRun() {
    root->destroy();
    world.frame(kDt);
  }
};

} // namespace

TEST_F(LevelSelection, firstWinPaysOnceAndAReplayOnlyScores) {
  prefs().setInt("openlevel", 4);
  prefs().setInt("key", 4);
  prefs().setInt("MoneyAmount", 340); // what is left after shopping; no label in this scene mirrors it
  { LevelRun(*world).win(); }
  // The level won was the highest one open, so the win opens level 5 and pays 100, from 340 to
  // 440. The second run finds openlevel already at 5: the money stays at 440 and only the score
  // grows, from 10 to 20.
  EXPECT_EQ(prefs().getInt("openlevel"), 5);
  EXPECT_EQ(prefs().getInt("MoneyAmount"), 440);
  EXPECT_EQ(prefs().getInt("scoreAmount"), 10);

  { LevelRun(*world).win(); }
  EXPECT_EQ(prefs().getInt("openlevel"), 5);
  EXPECT_EQ(prefs().getInt("MoneyAmount"), 440);
  EXPECT_EQ(prefs().getInt("scoreAmount"), 20);
}

TEST(LevelBookkeeping, theLastLevelUnlocksOnePastTheStoryOnce) {
  lp::PrefsStore prefs = lp::PrefsStore::inMemory();
  prefs.setInt("openlevel", 30);
  // The first call raises openlevel from 30 to 31 and pays 100. The second finds 31 already stored
  // and pays nothing.
  game::levelmanager::UpdateLevel(prefs, 31);
  game::levelmanager::UpdateLevel(prefs, 31);
  EXPECT_EQ(prefs.getInt("openlevel"), 31);
  EXPECT_EQ(prefs.getInt("MoneyAmount"), 100);
}

TEST(LevelBookkeeping, onlyUnlockedLevelsCanBeSelected) {
  lp::PrefsStore prefs = lp::PrefsStore::inMemory();
  prefs.setInt("openlevel", 3);
  prefs.setInt("key", 2);
  // Level 4 is above openlevel 3, so the call is ignored and key stays at 2. Level 3 equals
  // openlevel and is accepted, so the limit is inclusive.
  game::levelmanager::setLevel(prefs, 4);
  EXPECT_EQ(game::levelmanager::GetLevel(prefs), 2);
  game::levelmanager::setLevel(prefs, 3);
  EXPECT_EQ(game::levelmanager::GetLevel(prefs), 3);
}
