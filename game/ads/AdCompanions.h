#pragma once
// The advertising manager's companions: the house panel that promotes other games, the timed (daily)
// rewards total and the share button.

#include "platform/core/ActionList.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class Button;
class Text;
class TimedRewards;
} // namespace lp

namespace game {

/// Shows other games as clickable images; one random index picks both the image and the link.
class crosspromoadd : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Button> holderint;
  lp::Ref<lp::Button> holdernat;
  std::vector<std::string> adsimagesnat;    ///< sprite names
  std::vector<std::string> linkstogamesnat; ///< store links, in the order of the images
  bool playint = false;
  bool playnat = false;
  int temp = 0;

  static void describe(lp::TypeBuilder<crosspromoadd>& t);

  void onEnable() override;
  void onDisable() override;

  void openlinktogame();
  void close();

private:
  /// Picks a random image for `holder` and keeps its index in `temp`.
  void showRandomImage(lp::Button& holder);
  lp::TimedRoutine changeNativeImage();
};

/// Adds each claimed timed reward to the running total "MY_REWARD_KEY".
class IntegrationTimedRewards : public lp::SceneBehaviour {
public:
  lp::Ref<lp::TimedRewards> timedRewards;

  static void describe(lp::TypeBuilder<IntegrationTimedRewards>& t);

  void onEnable() override;
  void onDisable() override;

private:
  void claimed(int index);
  lp::ActionList::ListenerId m_listener = 0;
  lp::Ref<lp::TimedRewards> m_listening;
};

/// Shares an invitation with the game's store link through the device's share facility.
class share : public lp::SceneBehaviour {
public:
  std::string storeLink;         ///< empty: the game's store page from the build's settings
  lp::Ref<lp::Text> messageText; ///< optional line that confirms the share
  std::string sharedMessage = "Link copied";

  static void describe(lp::TypeBuilder<share>& t);

  void shareus();

private:
  lp::TimedRoutine hideMessage();
};

} // namespace game
