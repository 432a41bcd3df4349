// The sound settings panel as the game ships it: the boot scene's persistent sound manager carries it, the
// menu's Settings button slides it in, a finger on its sliders sets and stores the volumes, and Close
// slides it out again. Played through the real scene files, with touches fed to the event system.
#include "game/progress/FrontEndWorld.h"

#include "game/audio/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

using namespace progresstest;

namespace {

const std::string kPanel = "SoundManager/SettingsPanel";
const std::string kCard = kPanel + "/Card";
const std::string kSettingsButton = "Canvas/RightPanel/Settings";

/// One slider of the panel: where it sits, the key it stores under and the channel it turns.
struct Channel {
  const char* row;
  const char* key;
  float (*volume)(const lp::Audio&);
};

const Channel kChannels[] = {
    {"Overall", "GlobalVolume", [](const lp::Audio& a) { return a.masterVolume(); }},
    {"Music", "GlobalMusicVolume", [](const lp::Audio& a) { return a.groupVolume(lp::AudioGroup::Music); }},
    {"Effects", "GlobalSoundsVolume",
     [](const lp::Audio& a) { return a.groupVolume(lp::AudioGroup::Effects); }},
};

class SettingsPanel : public FrontEnd {
protected:
  /// The game's start: the boot scene hands over to the menu, whose panels have slid in.
  void boot() {
    open("Boot");
    frames(2);
    ASSERT_EQ(scene(), "Menu");
    play(5.5f);
  }

  /// A finger down and up at `pixel`, as a player taps.
  void tapAt(lp::Vec2 pixel) {
    lp::Input* input = lp::Input::of(*world);
    ASSERT_NE(input, nullptr);
    input->touchDown(0, pixel);
    frames(1);
    input->touchUp(0, pixel);
    frames(1);
  }
  void tap(const std::string& path) {
    if (auto* r = get<lp::RectTransform>(path)) tapAt(r->screenRect().center());
  }
  /// Taps the slider of `row` a fraction `t` of the way along the track its handle runs on.
  void tapSlider(const std::string& row, float t) {
    auto* area = get<lp::RectTransform>(kCard + "/" + row + "/Slider/HandleArea");
    if (!area) return;
    const lp::Rect r = area->screenRect();
    tapAt({r.x + t * r.width, r.center().y});
  }
  lp::Slider* slider(const std::string& row) { return get<lp::Slider>(kCard + "/" + row + "/Slider"); }

  /// How much of the screen the panel covers: 1 when open, 0 when slid out.
  float coverage() {
    auto* panel = get<lp::RectTransform>(kPanel);
    if (!panel) return -1;
    const lp::Rect r = panel->screenRect();
    const lp::Vec2 screen = lp::Input::screenSizeOf(*world);
    const float w = std::max(0.0f, std::min(r.x + r.width, screen.x) - std::max(r.x, 0.0f));
    const float h = std::max(0.0f, std::min(r.y + r.height, screen.y) - std::max(r.y, 0.0f));
    return w * h / (screen.x * screen.y);
  }

  [[nodiscard]] lp::Audio& audio() { return lp::installAudio(*world); }
};

} // namespace

TEST_F(SettingsPanel, settingsButtonOpensThePanelEachSliderStoresItsOwnVolumeAndCloseHidesIt) {
  boot();
  EXPECT_EQ(get<lp::RectTransform>(kPanel)->anchoredPosition(),
            lp::Vec2(game::SoundManager::kPanelHiddenX, 0));
  EXPECT_FLOAT_EQ(coverage(), 0);

  tap(kSettingsButton); // lands on the menu: the hidden panel is off the screen, not over it
  play(1.1f);
  EXPECT_EQ(get<lp::RectTransform>(kPanel)->anchoredPosition(), lp::Vec2(0, 0));
  EXPECT_FLOAT_EQ(coverage(), 1);

  const float targets[] = {0.8f, 0.2f, 0.35f};
  for (size_t i = 0; i < std::size(kChannels); ++i) {
    const Channel& c = kChannels[i];
    SCOPED_TRACE(c.row);
    tapSlider(c.row, targets[i]);
    EXPECT_NEAR(slider(c.row)->value(), targets[i], 0.01f);
    EXPECT_NEAR(prefs().getFloat(c.key), targets[i], 0.01f);
    EXPECT_NEAR(c.volume(audio()), targets[i], 0.01f);
    for (size_t j = i + 1; j < std::size(kChannels);
         ++j) // the sliders not yet moved keep the first-run value
      EXPECT_FLOAT_EQ(prefs().getFloat(kChannels[j].key), 0.5f) << kChannels[j].key;
  }

  tap(kCard + "/Close");
  play(1.1f);
  EXPECT_EQ(get<lp::RectTransform>(kPanel)->anchoredPosition(),
            lp::Vec2(game::SoundManager::kPanelHiddenX, 0));
  EXPECT_FLOAT_EQ(coverage(), 0);
  for (size_t i = 0; i < std::size(kChannels); ++i)
    EXPECT_NEAR(prefs().getFloat(kChannels[i].key), targets[i], 0.01f) << kChannels[i].key;

  tap("Canvas/LeftPanel/Levels"); // the menu takes taps again once the panel is gone
  frames(2);
  EXPECT_EQ(scene(), "levelselecion");
}

TEST_F(SettingsPanel, aVolumeSetOnThePanelIsThereFromTheStartOfTheNextRun) {
  lp::test::ScratchFolder save("lifepath-settings"); // the saved game outlives one world
  world->setPrefs(std::make_unique<lp::PrefsStore>(lp::PrefsStore::openFile(save.file("prefs.json"))));
  boot();
  tap(kSettingsButton);
  play(1.1f);
  tapSlider("Music", 0.2f);
  frames(1); // the store writes its file at the end of the frame

  SetUp(); // the player quits and starts the game again
  world->setPrefs(std::make_unique<lp::PrefsStore>(lp::PrefsStore::openFile(save.file("prefs.json"))));
  open("Boot");
  frames(2);
  EXPECT_NEAR(audio().groupVolume(lp::AudioGroup::Music), 0.2f, 0.01f);
  EXPECT_NEAR(slider("Music")->value(), 0.2f, 0.01f);
  EXPECT_FLOAT_EQ(audio().masterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(slider("Overall")->value(), 0.5f);
}

TEST_F(SettingsPanel, bootingAgainKeepsTheOneSoundManagerWithItsPanelAndMusic) {
  boot();
  game::SoundManager* first = game::SoundManager::live(*world);
  ASSERT_NE(first, nullptr);
  lp::SceneObject* panel = at(kPanel);

  open("Boot");
  frames(2);
  ASSERT_EQ(scene(), "Menu");
  play(5.5f);

  EXPECT_EQ(world->findAllBehaviours<game::SoundManager>(true).size(), 1u);
  EXPECT_EQ(game::SoundManager::live(*world), first);
  EXPECT_EQ(first->object().child(0), panel);
  const auto roots = world->roots();
  EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](auto* o) { return o->name() == "SoundManager"; }),
            1);
  EXPECT_EQ(audio().recording()->timesPlayed("menu_music_loop"), 1u);

  // The new menu's Settings button still reaches the panel that survived.
  tap(kSettingsButton);
  play(1.1f);
  EXPECT_FLOAT_EQ(coverage(), 1);
  tapSlider("Effects", 0.7f);
  EXPECT_NEAR(prefs().getFloat("GlobalSoundsVolume"), 0.7f, 0.01f);
}

TEST_F(SettingsPanel, theRecordToggleIsOffAtFirstAndATapStoresItForTheNextStart) {
  lp::test::ScratchFolder save("lifepath-settings");
  world->setPrefs(std::make_unique<lp::PrefsStore>(lp::PrefsStore::openFile(save.file("prefs.json"))));
  boot();
  tap(kSettingsButton);
  play(1.1f);
  const std::string record = kCard + "/Record";
  auto checkShown = [&] { return get<lp::Image>(record + "/Box/Check")->fadeAlpha() > 0.5f; };
  EXPECT_FALSE(get<lp::Toggle>(record)->isOn());
  EXPECT_FALSE(checkShown());
  EXPECT_FALSE(prefs().hasKey("RecordSessions"));

  tap(record);
  EXPECT_TRUE(checkShown());
  EXPECT_EQ(prefs().getInt("RecordSessions"), 1);
  EXPECT_FLOAT_EQ(prefs().getFloat("GlobalVolume"), 0.5f); // the volumes stay as they were
  frames(1);

  SetUp(); // the next start shows it on; a second tap turns it off
  world->setPrefs(std::make_unique<lp::PrefsStore>(lp::PrefsStore::openFile(save.file("prefs.json"))));
  boot();
  EXPECT_TRUE(get<lp::Toggle>(record)->isOn());
  EXPECT_TRUE(checkShown());
  tap(kSettingsButton);
  play(1.1f);
  tap(record);
  EXPECT_EQ(prefs().getInt("RecordSessions"), 0);
  EXPECT_FALSE(checkShown());
}
