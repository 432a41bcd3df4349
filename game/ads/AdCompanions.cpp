/*
 * Three separate behaviours that sit beside the advertising. The promotion panel draws a random
 * index, shows the image at that index and opens the link at the same index when tapped. The
 * rewards listener follows its source only while enabled and adds each claimed amount to a saved
 * total. The share button builds one invitation text with a store link and confirms a successful
 * share on a text line, or through the level's HUD if there is no such line.
 */
#include "game/ads/AdCompanions.h"

#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "game/progress/PrefsKeys.h"
#include "game/progress/StorePages.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdsTimedRewards.h"
#include "platform/services/OpenAddress.h"
#include "platform/services/Share.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// ---- crosspromoadd ---------------------------------------------------------------------------------------

void crosspromoadd::describe(lp::TypeBuilder<crosspromoadd>& t) {
  t.field("holderint", &crosspromoadd::holderint)
      .field("holdernat", &crosspromoadd::holdernat)
      .field("adsimagesnat", &crosspromoadd::adsimagesnat)
      .field("linkstogamesnat", &crosspromoadd::linkstogamesnat)
      .field("playint", &crosspromoadd::playint)
      .field("playnat", &crosspromoadd::playnat)
      .op("openlinktogame", &crosspromoadd::openlinktogame)
      .op("close", &crosspromoadd::close);
}

void crosspromoadd::onEnable() {
  if (playint && present(*this, holderint, "holderint")) {
    holderint->object().setActive(true);
    showRandomImage(*holderint);
  }
  // The routine is started under a name because onDisable stops it by that same name; the two
  // strings must stay equal.
  if (playnat && present(*this, holdernat, "holdernat")) {
    holdernat->object().setActive(true);
    startNamedRoutine("changeNativeImage", changeNativeImage());
  }
}

void crosspromoadd::onDisable() { stopRoutine("changeNativeImage"); }

void crosspromoadd::showRandomImage(lp::Button& holder) {
  // Leaves temp at its earlier value, since an empty list has no index to draw.
  if (adsimagesnat.empty()) {
    designerError(*this, "adsimagesnat is empty; no promotion to show");
    return;
  }
  // The result is used as a subscript without a further check, so the upper bound has to be
  // exclusive: with three images temp may be 0, 1 or 2.
  temp = world().random().range(0, static_cast<int>(adsimagesnat.size()));
  if (auto* image = holder.object().get<lp::Image>())
    image->sprite = adsimagesnat[static_cast<size_t>(temp)];
  else
    designerError(*this, holder.object().name() + " has no image to show the promotion on");
}

lp::TimedRoutine crosspromoadd::changeNativeImage() {
  while (true) {
    // Tested on every turn, as the holder may have gone during the ten-second wait.
    if (holdernat) showRandomImage(*holdernat);
    co_await lp::wait::seconds(10);
  }
}

void crosspromoadd::openlinktogame() {
  // The links are a list of their own and may be shorter than the images: with five images and
  // four links, index 4 shows a picture but reports an error here.
  if (temp >= 0 && temp < static_cast<int>(linkstogamesnat.size()))
    lp::openAddress(linkstogamesnat[size_t(temp)]);
  else
    designerError(*this, "linkstogamesnat has no link " + std::to_string(temp));
  // Closes the panel even when no link was found; with playint off the panel stays up after a tap.
  if (playint) close();
}

void crosspromoadd::close() {
  if (holdernat) holdernat->object().setActive(false);
  object().setActive(false);
}

// ---- IntegrationTimedRewards ---------------------------------------------------------------------------

void IntegrationTimedRewards::describe(lp::TypeBuilder<IntegrationTimedRewards>& t) {
  t.field("timedRewards", &IntegrationTimedRewards::timedRewards);
}

void IntegrationTimedRewards::onEnable() {
  if (!present(*this, timedRewards, "timedRewards")) return;
  lp::Ref<IntegrationTimedRewards> self(this);
  // Remembers which object was subscribed to, so onDisable unsubscribes from that one even if the
  // public field has been changed since.
  m_listening = timedRewards;
  m_listener = timedRewards->onRewardClaimed.addWithValue([self](const lp::Value& v) {
    // Only an int payload counts, and it is the reward's index, not its amount.
    if (auto* me = self.get(); me && std::holds_alternative<int>(v)) me->claimed(std::get<int>(v));
  });
}

void IntegrationTimedRewards::onDisable() {
  if (m_listening) m_listening->onRewardClaimed.remove(m_listener);
  m_listening.reset();
  m_listener = 0;
}

void IntegrationTimedRewards::claimed(int index) {
  const lp::TimedReward* reward = m_listening ? m_listening->reward(index) : nullptr;
  if (!reward) {
    designerError(*this, "the timed rewards have no reward " + std::to_string(index));
    return;
  }
  lp::log(reward->unit + " " + std::to_string(reward->amount));
  lp::PrefsStore& prefs = world().prefs();
  // A missing total counts as 0. With 50 saved and a reward of 20, 70 is written, then flushed.
  prefs.setInt(keys::kTimedRewardTotal, prefs.getInt(keys::kTimedRewardTotal, 0) + reward->amount);
  prefs.flush();
}

// ---- share -----------------------------------------------------------------------------------------------

void share::describe(lp::TypeBuilder<share>& t) {
  t.field("storeLink", &share::storeLink)
      .field("messageText", &share::messageText)
      .field("sharedMessage", &share::sharedMessage)
      .op("shareus", &share::shareus);
}

void share::shareus() {
  // The game's own store page is a setting of the build, the one the rate-us buttons open; a designer may
  // name another link for one button.
  const std::string link = storeLink.empty() ? storeAddress(kRateUsAddress) : storeLink;
  if (link.empty()) {
    designerError(*this, "storeLink is not set and the build has no rateUsAddress; nothing to share");
    return;
  }
  // The share facility takes one text: the invitation, then the link.
  if (!lp::shareText("Hi Guys Download This Game At " + link)) return;
  if (messageText) {
    messageText->text = sharedMessage;
    messageText->object().setActive(true);
    // Drops the countdown of an earlier share. Without this, a second share 1.5 seconds after the
    // first would lose its message after only half a second.
    stopRoutine("hideMessage");
    startNamedRoutine("hideMessage", hideMessage());
  } else if (HUD_PopupManager* hud = HUD_PopupManager::Instance.get()) {
    hud->ShowMessage(sharedMessage, 2);
  }
}

lp::TimedRoutine share::hideMessage() {
  co_await lp::wait::seconds(2);
  if (messageText) messageText->object().setActive(false);
}

LP_REGISTER(crosspromoadd);
LP_REGISTER(IntegrationTimedRewards);
LP_REGISTER(share);

} // namespace game
