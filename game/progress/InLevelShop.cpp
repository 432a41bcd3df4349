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

void charactercanvon::setActive(const lp::Ref<lp::SceneObject>& obj, const char* field, bool active) {
  if (present(*this, obj, field)) obj->setActive(active);
}

void charactercanvon::shopbtn() {
  setActive(coinimage, "coinimage", false);
  setActive(myshopbtn, "myshopbtn", false);
  setActive(timee, "timee", false);
  setActive(taskk, "taskk", false);
  setActive(pausebtn, "pausebtn", false);
  if (present(*this, HUD_PopupManager::Instance, "HUD_PopupManager.Instance"))
    HUD_PopupManager::Instance->onhideControl();
  setActive(panel, "panel", true);
  setActive(popoupcanv, "popoupcanv", false);
  world().time().timeScale = 0;
}

void charactercanvon::slectbtnfn() {
  setActive(coinimage, "coinimage", true);
  setActive(myshopbtn, "myshopbtn", true);
  setActive(taskk, "taskk", true);
  setActive(pausebtn, "pausebtn", true);
  if (present(*this, HUD_PopupManager::Instance, "HUD_PopupManager.Instance"))
    HUD_PopupManager::Instance->onshowcontrol();
  setActive(panel, "panel", false);
  setActive(popoupcanv, "popoupcanv", true);
  world().time().timeScale = 1;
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
