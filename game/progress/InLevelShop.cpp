// The character's in-level shop pieces and the minimap target.
#include "game/progress/InLevelShop.h"

#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/services/MinimapOverlay.h"

#include <string>

namespace game {

void charctext::describe(lp::TypeBuilder<charctext>& t) {
  t.field("ChanegMaterial", &charctext::ChanegMaterial)
      .field("PlayerMaterial", &charctext::PlayerMaterial)
      .field("shop", &charctext::shop)
      .field("contr", &charctext::contr)
      .op("dress1", &charctext::dress1)
      .op("btnexit", &charctext::btnexit);
}

void charctext::dress1() {
  for (const auto& obj : PlayerMaterial)
    if (obj)
      for (lp::MeshRenderer* r : obj->getAll<lp::MeshRenderer>()) ChanegMaterial.applyTo(*r);
}

void charctext::btnexit() {
  if (present(*this, shop, "shop")) shop->setActive(false);
  if (present(*this, contr, "contr")) contr->setActive(true);
}

void charactercanvon::describe(lp::TypeBuilder<charactercanvon>& t) {
  t.field("panel", &charactercanvon::panel)
      .field("popoupcanv", &charactercanvon::popoupcanv)
      .field("timee", &charactercanvon::timee)
      .field("pausebtn", &charactercanvon::pausebtn)
      .field("taskk", &charactercanvon::taskk)
      .field("myshopbtn", &charactercanvon::myshopbtn)
      .field("coinimage", &charactercanvon::coinimage)
      .op("shopbtn", &charactercanvon::shopbtn)
      .op("slectbtnfn", &charactercanvon::slectbtnfn);
}

void charactercanvon::hide(const lp::Ref<lp::SceneObject>& obj, const char* field) {
  if (!present(*this, obj, field)) return;
  m_hidden.push_back({obj, obj->activeSelf()});
  obj->setActive(false);
}

void charactercanvon::lateUpdate() {
  // Closed some other way than the select button (the shop's own close button): give the HUD back too.
  if (m_open && panel && !panel->activeInHierarchy()) slectbtnfn();
  if (m_open || !myshopbtn || !pausebtn) return;
  // The pause button is what the HUD puts away with the controls (a close-up, a cutscene); a panel that
  // holds the controls keeps them away even if something asks for them back.
  const HUD_PopupManager* hud = HUD_PopupManager::Instance.get();
  const bool show = pausebtn->activeSelf() && !(hud && hud->controlsHeld());
  if (myshopbtn->activeSelf() != show) myshopbtn->setActive(show);
}

void charactercanvon::shopbtn() {
  if (m_open) return;
  m_open = true;
  m_hidden.clear();
  HUD_PopupManager* hud = HUD_PopupManager::Instance.get();
  m_controlsWereUp = pausebtn && pausebtn->activeSelf() && !(hud && hud->controlsHeld());
  hide(coinimage, "coinimage");
  hide(myshopbtn, "myshopbtn");
  hide(timee, "timee");
  hide(taskk, "taskk");
  hide(pausebtn, "pausebtn");
  // A panel holding the controls has them away already, and hiding again would drop the show it put off.
  if (present(*this, HUD_PopupManager::Instance, "HUD_PopupManager.Instance") && !hud->controlsHeld())
    hud->onhideControl();
  if (present(*this, panel, "panel")) panel->setActive(true);
  hide(popoupcanv, "popoupcanv");
  m_timeScale = world().time().timeScale;
  world().time().timeScale = 0;
}

void charactercanvon::slectbtnfn() {
  if (!m_open) return;
  m_open = false;
  if (panel) panel->setActive(false);
  // Back in the opposite order, so an object named by two fields ends as it began.
  for (auto it = m_hidden.rbegin(); it != m_hidden.rend(); ++it)
    if (it->obj) it->obj->setActive(it->wasActive);
  m_hidden.clear();
  if (m_controlsWereUp && HUD_PopupManager::Instance) HUD_PopupManager::Instance->onshowcontrol();
  world().time().timeScale = m_timeScale;
}

void playerchanger::describe(lp::TypeBuilder<playerchanger>& t) {
  t.field("navigation", &playerchanger::navigation)
      .op("incar", &playerchanger::incar)
      .op("outcar", &playerchanger::outcar);
}

void playerchanger::followTagged(const char* tag) {
  if (!present(*this, navigation, "navigation")) return;
  lp::SceneObject* body = world().findWithTag(tag);
  if (!body) {
    designerError(*this, std::string("no object is tagged \"") + tag + "\" for the minimap to follow");
    return;
  }
  navigation->follow(navigation->camera.get(), body);
}

void playerchanger::incar() { followTagged("PlayerVehicle"); }
void playerchanger::outcar() { followTagged("Player"); }

LP_REGISTER(charctext);
LP_REGISTER(charactercanvon);
LP_REGISTER(playerchanger);

} // namespace game
