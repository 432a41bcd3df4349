// Material and scenery swaps inside levels.
#include "game/progress/LookSwaps.h"

#include "game/activities/ActivityRefs.h"
#include "game/progress/PrefsKeys.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefsStore.h"

namespace game {

// These components change how things look inside a level, either by giving a material to renderers
// or by switching scene objects on and off. This function is the step shared by the uniform,
// skateboard, dress and furniture pickers: it skips unset objects and applies the material to each
// renderer that getAll returns. The skateboard and furniture pickers also hide the HUD controls
// while a choice is open and hand them back afterwards. The scenery pieces act on the stored level
// number or on a trigger volume, and a last piece steps through texture numbers by key.
void applyMaterial(const ObjectList& objects, const Material& material) {
  for (const auto& o : objects)
    if (o)
      for (lp::MeshRenderer* r : o->getAll<lp::MeshRenderer>()) material.applyTo(*r);
}

// ---- uniformselection ------------------------------------------------------------------------------------

void uniformselection::describe(lp::TypeBuilder<uniformselection>& t) {
  t.field("PlayerMaterial", &uniformselection::PlayerMaterial)
      .field("ChanegMaterial", &uniformselection::ChanegMaterial)
      .field("ChanegMaterial2", &uniformselection::ChanegMaterial2)
      .field("ChanegMaterial3", &uniformselection::ChanegMaterial3)
      .op("uni", &uniformselection::uni)
      .op("uni2", &uniformselection::uni2)
      .op("uni3", &uniformselection::uni3);
}

// The stored uniform goes back to 0 whenever this component starts, so a choice from an earlier
// level does not carry over in the prefs.
void uniformselection::start() { world().prefs().setInt(keys::kUniform, 0); }

// The three buttons meet here. The choice is kept twice: in `a`, which update reads, and in the
// prefs for other code. The renderers are not touched until the next update.
void uniformselection::choose(int choice) {
  a = choice;
  world().prefs().setInt(keys::kUniform, a);
}

void uniformselection::uni() { choose(0); }
void uniformselection::uni2() { choose(1); }
void uniformselection::uni3() { choose(2); }

// The material is applied again every frame, so a change made elsewhere to these renderers is
// overwritten while this component runs. The cost is a walk over all their renderers each frame,
// which matters if PlayerMaterial grows.
void uniformselection::update() {
  // 0 and 1 pick the first two materials, and any other value falls to the third.
  applyMaterial(PlayerMaterial, a == 0 ? ChanegMaterial : a == 1 ? ChanegMaterial2 : ChanegMaterial3);
}

// ---- skateboardselection ---------------------------------------------------------------------------------

void skateboardselection::describe(lp::TypeBuilder<skateboardselection>& t) {
  t.field("gm", &skateboardselection::gm)
      .field("PlayerMaterial", &skateboardselection::PlayerMaterial)
      .field("PlayerMaterial2", &skateboardselection::PlayerMaterial2)
      .field("PlayerMaterial3", &skateboardselection::PlayerMaterial3)
      .field("ChanegMaterial", &skateboardselection::ChanegMaterial)
      .field("ChanegMaterial2", &skateboardselection::ChanegMaterial2)
      .field("ChanegMaterial3", &skateboardselection::ChanegMaterial3)
      .field("skatecanvas", &skateboardselection::skatecanvas)
      .field("skatecam", &skateboardselection::skatecam)
      .field("skateshow", &skateboardselection::skateshow)
      .field("skates1", &skateboardselection::skates1)
      .field("skates2", &skateboardselection::skates2)
      .field("skates3", &skateboardselection::skates3)
      .op("skate1", &skateboardselection::skate1)
      .op("skate2", &skateboardselection::skate2)
      .op("skate3", &skateboardselection::skate3);
}

// The picker opens by itself as the level starts: controls away, then its canvas, camera and
// display on. Nothing here closes it again except pick.
void skateboardselection::start() {
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onhideControl();
  activity::setActive(*this, skatecanvas, "skatecanvas", true);
  activity::setActive(*this, skatecam, "skatecam", true);
  activity::setActive(*this, skateshow, "skateshow", true);
}

// Finishes the choice for all three buttons. It dresses the boards, shows the picked object,
// closes the three things start opened and gives the controls back, so anything added to start's
// opening steps needs its counterpart here. `field` is the name of `shown`, passed along for
// setActive. skate2, for example, puts ChanegMaterial2 on PlayerMaterial2 and shows skates2.
void skateboardselection::pick(const ObjectList& boards, const Material& material,
                               const lp::Ref<lp::SceneObject>& shown, const char* field) {
  applyMaterial(boards, material);
  activity::setActive(*this, shown, field, true);
  activity::setActive(*this, skatecanvas, "skatecanvas", false);
  activity::setActive(*this, skatecam, "skatecam", false);
  activity::setActive(*this, skateshow, "skateshow", false);
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onshowcontrol();
}

void skateboardselection::skate1() { pick(PlayerMaterial, ChanegMaterial, skates1, "skates1"); }
void skateboardselection::skate2() { pick(PlayerMaterial2, ChanegMaterial2, skates2, "skates2"); }
void skateboardselection::skate3() { pick(PlayerMaterial3, ChanegMaterial3, skates3, "skates3"); }

// ---- charactertexture ------------------------------------------------------------------------------------

void charactertexture::describe(lp::TypeBuilder<charactertexture>& t) {
  t.field("PlayerMaterial", &charactertexture::PlayerMaterial)
      .field("ChanegMaterial", &charactertexture::ChanegMaterial)
      .field("ChanegMaterial2", &charactertexture::ChanegMaterial2)
      .field("shop", &charactertexture::shop)
      .op("dress1", &charactertexture::dress1)
      .op("dress2", &charactertexture::dress2)
      .op("btnexit", &charactertexture::btnexit);
}

// Both dresses go on the same objects, so the two buttons differ only in the material. The shop
// stays open after either one, which lets the player try both before leaving with btnexit.
void charactertexture::dress1() { applyMaterial(PlayerMaterial, ChanegMaterial); }
void charactertexture::dress2() { applyMaterial(PlayerMaterial, ChanegMaterial2); }
void charactertexture::btnexit() { activity::setActive(*this, shop, "shop", false); }

// ---- texturechange ---------------------------------------------------------------------------------------

void texturechange::describe(lp::TypeBuilder<texturechange>& t) {
  t.field("mainpanel", &texturechange::mainpanel)
      .field("colorpanel", &texturechange::colorpanel)
      .field("PlayerMaterial", &texturechange::PlayerMaterial)
      .field("ChanegMaterial", &texturechange::ChanegMaterial)
      .field("Purple", &texturechange::Purple)
      .field("blue", &texturechange::blue)
      .field("mainsofapanel", &texturechange::mainsofapanel)
      .field("sofacolorpanel", &texturechange::sofacolorpanel)
      .field("sofamaterial", &texturechange::sofamaterial)
      .field("sofa1", &texturechange::sofa1)
      .field("sofa2", &texturechange::sofa2)
      .field("sofa3", &texturechange::sofa3)
      .op("yesbtn", &texturechange::yesbtn)
      .op("nobtn", &texturechange::nobtn)
      .op("white", &texturechange::white)
      .op("purple", &texturechange::purple)
      .op("Bluee", &texturechange::Bluee)
      .op("donebtn", &texturechange::donebtn)
      .op("sofayes", &texturechange::sofayes)
      .op("sofano", &texturechange::sofano)
      .op("Sofa1", &texturechange::Sofa1)
      .op("Sofa2", &texturechange::Sofa2)
      .op("Sofa3", &texturechange::Sofa3)
      .op("sofadonebtn", &texturechange::sofadonebtn);
}

// The single way the furniture panels hide or return the controls. Without a HUD it reports the
// problem and returns, and the callers still switch their panels.
void texturechange::controls(bool shown) {
  HUD_PopupManager* hud = HUD_PopupManager::Instance.get();
  if (!hud) {
    designerError(*this, "there is no HUD to hand the controls to");
    return;
  }
  if (shown)
    hud->onshowcontrol();
  else
    hud->onhideControl();
}

// Accepting the offer swaps the question panel for the colour panel and takes the controls away.
// They stay away through every colour press until donebtn, so a new way out of the colour panel
// must also call controls(true).
void texturechange::yesbtn() {
  controls(false);
  activity::setActive(*this, mainpanel, "mainpanel", false);
  activity::setActive(*this, colorpanel, "colorpanel", true);
}
// Declining never opens the colour panel, so only the question is closed. The controls are asked
// for here even though this component did not hide them on this path.
void texturechange::nobtn() {
  activity::setActive(*this, mainpanel, "mainpanel", false);
  controls(true);
}
// The colour buttons only repaint and leave the panel open, so the player can switch between
// colours until donebtn.
void texturechange::white() { applyMaterial(PlayerMaterial, ChanegMaterial); }
void texturechange::purple() { applyMaterial(PlayerMaterial, Purple); }
void texturechange::Bluee() { applyMaterial(PlayerMaterial, blue); }
void texturechange::donebtn() {
  activity::setActive(*this, colorpanel, "colorpanel", false);
  controls(true);
}
// The sofa goes through the same steps as the first piece of furniture, with its own panels,
// objects and materials: sofayes opens the colours, Sofa1 to Sofa3 repaint, and sofadonebtn or
// sofano ends it.
void texturechange::sofayes() {
  controls(false);
  activity::setActive(*this, mainsofapanel, "mainsofapanel", false);
  activity::setActive(*this, sofacolorpanel, "sofacolorpanel", true);
}
void texturechange::sofano() {
  activity::setActive(*this, mainsofapanel, "mainsofapanel", false);
  controls(true);
}
void texturechange::Sofa1() { applyMaterial(sofamaterial, sofa1); }
void texturechange::Sofa2() { applyMaterial(sofamaterial, sofa2); }
void texturechange::Sofa3() { applyMaterial(sofamaterial, sofa3); }
void texturechange::sofadonebtn() {
  activity::setActive(*this, sofacolorpanel, "sofacolorpanel", false);
  controls(true);
}

// ---- scenery ---------------------------------------------------------------------------------------------

void changehouse::describe(lp::TypeBuilder<changehouse>& t) { t.field("houses", &changehouse::houses); }

void changehouse::start() {
  const int level = world().prefs().getInt(keys::kSelectedLevel);
  // Outside levels 1 to 12 the houses keep the state the scene gave them.
  if (level < 1 || level > 12) return;
  // Four levels share a house: 1 to 4 give 0, 5 to 8 give 1 and 9 to 12 give 2. Level 7, for
  // example, is (7 - 1) / 4 = 1 in whole numbers. Subtracting 1 first is what keeps level 4 with
  // the first house.
  const size_t shown = static_cast<size_t>((level - 1) / 4);
  // Exactly three entries are handled. A missing one is reported and the others are still
  // switched, while entries past the third are left alone.
  for (size_t i = 0; i < 3; ++i) {
    if (i < houses.size() && houses[i])
      houses[i]->setActive(i == shown);
    else
      designerError(*this, "houses has no entry " + std::to_string(i));
  }
}

void changeenv::describe(lp::TypeBuilder<changeenv>& t) {
  t.field("env1", &changeenv::env1).field("env2", &changeenv::env2);
}

void changeenv::onTriggerEnter(lp::Collider& other) {
  const std::string& tag = other.object().tag();
  // Both tags are accepted so that the change happens on foot and in the car. Each entry starts
  // its own routine, and a repeated one only sets the same states again.
  if (tag == "Player" || tag == "PlayerVehicle") startRoutine(swap());
}

// The scenery changes kDelay seconds after the volume is entered, whether or not the player is
// still inside by then.
lp::TimedRoutine changeenv::swap() {
  co_await lp::wait::seconds(kDelay);
  activity::setActive(*this, env1, "env1", false);
  activity::setActive(*this, env2, "env2", true);
}

void textureforplayer::describe(lp::TypeBuilder<textureforplayer>& t) {
  t.field("textures", &textureforplayer::textures).field("currentTexture", &textureforplayer::currentTexture);
}

void textureforplayer::update() {
  const lp::TouchInput* input = lp::TouchInput::of(world());
  if (!input) return;
  // Steps to the next number and wraps at the end: with three textures, 2 becomes (2 + 1) % 3 = 0.
  // The test for an empty list has to stay, because it prevents a remainder by zero.
  if (input->getKeyDown("t") && !textures.empty())
    currentTexture = (currentTexture + 1) % static_cast<int>(textures.size());
  // Stepping changes only the number in memory; it reaches the prefs when this key is pressed.
  // With both keys down in one frame, the number already stepped is the one stored.
  if (input->getKeyDown("v")) world().prefs().setInt(keys::kNewTop, currentTexture);
  if (input->getKeyDown("n")) (void)world().prefs().getInt(keys::kNewTop);
}

LP_REGISTER(uniformselection);
LP_REGISTER(skateboardselection);
LP_REGISTER(charactertexture);
LP_REGISTER(texturechange);
LP_REGISTER(changehouse);
LP_REGISTER(changeenv);
LP_REGISTER(textureforplayer);

} // namespace game
