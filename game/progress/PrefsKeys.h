#pragma once
// Every key of the saved game, with the default its readers use. Each behaviour reads and writes its own
// keys directly, at the moment it needs them; this header only makes sure no key is spelled twice.
//
// There is no central first-run step. Each owner fills its keys the first time it runs:
//   - level selection (levelmanager): "openlevel" = 1 and "key" = 1 when "openlevel" is missing;
//   - the sound manager: the three volumes = 0.5 when "GlobalVolume" is missing;
//   - the coin label (ShowCoins): "Coins" = 0 when missing;
//   - each shop tab: its "SelectedIndex" key = 0 when missing, item 0 owned, the other items 0 when missing.
//
// The three currencies (score, coins, money) are never converted into each other.

#include <string>
#include <string_view>

namespace game::keys {

// ---- progress and currencies ------------------------------------------------------------------------------

/// int: the highest unlocked level; levels 1 to this one are playable.
inline constexpr std::string_view kOpenLevel = "openlevel";
/// int: the selected level, 1-based; level scenes set themselves up from it.
inline constexpr std::string_view kSelectedLevel = "key";
/// float: the scroll position of the level-selection grid; only read when present.
inline constexpr std::string_view kScrollValue = "ScrollValue";
/// int: the score, +10 per won level, spent on extra characters.
inline constexpr std::string_view kScore = "scoreAmount";
/// int: the coins, earned from rewarded advertisements and spent in the outfit shop.
inline constexpr std::string_view kCoins = "Coins";
/// int: the money, +100 per newly unlocked level, spent in the in-level shop.
inline constexpr std::string_view kMoney = "MoneyAmount";
/// int: running total of the timed (daily) rewards claimed.
inline constexpr std::string_view kTimedRewardTotal = "MY_REWARD_KEY";
/// int: coins of the main menu's second reward advertisement; nothing writes it.
inline constexpr std::string_view kMenuReward = "reward";

// ---- character, outfit and name ---------------------------------------------------------------------------

/// int: the chosen player character; 0 and 1 are the two main characters.
inline constexpr std::string_view kCharacter = "char";
/// int: 1 once the first extra character is bought with score.
inline constexpr std::string_view kExtraCharacter1 = "ms";
/// int: 1 once the second extra character is bought with score.
inline constexpr std::string_view kExtraCharacter2 = "ms1";
/// int: a third unlock flag that nothing sets; only logged.
inline constexpr std::string_view kExtraCharacter3 = "ms2";
/// int: the chosen body texture (outfit), also the avatar choice of the character screen.
inline constexpr std::string_view kOutfit = "Player";
/// int: the chosen hat.
inline constexpr std::string_view kHat = "Player1";
/// int: the chosen face mask.
inline constexpr std::string_view kFaceMask = "Player2";
/// string: the player's name as typed.
inline constexpr std::string_view kName = "Name";
/// int: 1 once "Name" holds the name alone. Older saves stored it with the word "Name" joined in front
/// ("NameAva"), which is dropped when read while this key is missing.
inline constexpr std::string_view kNamePlain = "NamePlain";
/// int: the uniform choice; always 0.
inline constexpr std::string_view kUniform = "uniform";
/// int: a texture index stored from the keyboard; nothing reads it back.
inline constexpr std::string_view kNewTop = "newTop";
/// string: the language of the labelling activities.
inline constexpr std::string_view kLanguage = "Language";

// ---- settings ---------------------------------------------------------------------------------------------

/// float 0..1: master volume.
inline constexpr std::string_view kGlobalVolume = "GlobalVolume";
/// float 0..1: music volume.
inline constexpr std::string_view kMusicVolume = "GlobalMusicVolume";
/// float 0..1: sound-effect volume.
inline constexpr std::string_view kSoundsVolume = "GlobalSoundsVolume";
/// int: the chosen difficulty, used as a speed: 2 easy, 3 medium, 4 difficult.
inline constexpr std::string_view kDifficulty = "clowns";
/// int: 1 to record every session played in the window from the next start on (for bug reports); 0 or
/// missing: off.
inline constexpr std::string_view kRecordSessions = "RecordSessions";

// ---- shop tabs: keys made from the tab's designer-set name ------------------------------------------------

/// int: the last selected owned item of the tab `itemName`.
[[nodiscard]] inline std::string itemSelectedKey(std::string_view itemName) {
  return std::string(itemName) + "SelectedIndex";
}
/// int: 1 if item `index` of the tab `itemName` is owned.
[[nodiscard]] inline std::string itemOwnedKey(std::string_view itemName, int index) {
  return std::string(itemName) + std::to_string(index);
}

// ---- defaults ---------------------------------------------------------------------------------------------

/// The level a first run unlocks and selects.
inline constexpr int kFirstLevel = 1;
/// The volumes a first run stores.
inline constexpr float kDefaultVolume = 0.5f;
/// What "reward" reads while nothing has stored it.
inline constexpr int kDefaultMenuReward = 50;

} // namespace game::keys
