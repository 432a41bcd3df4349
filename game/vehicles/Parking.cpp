/*
 * Fills a bay's bar while the right contact lasts and finishes the bay once the bar passes 0.95.
 * The three bay classes share the fields of ParkingBay and the helpers below, but differ in how
 * they decide that the car is in and in what leaving costs. Trigger callbacks move the bar and
 * swap the panels, while update reads the bar and applies the result. The collider count for
 * carparking lives on the car's object, so enter and exit must stay paired in how they change it.
 */
#include "game/vehicles/Parking.h"

#include "game/activities/ActivityRefs.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace game {

using activity::setActive;

namespace {

constexpr float kDoneAbove = 0.95f;

bool full(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask) {
  return activity::fillOf(b, mask) > kDoneAbove;
}

void setDrag(const lp::SceneBehaviour& b, const lp::Ref<lp::RigidBody>& rb, float drag) {
  activity::setDrag(b, rb, "rb", drag);
}

void showTick(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& car) {
  if (auto* tick = activity::on<lp::Image>(b, car, "car", "Image")) tick->setEnabled(true);
}

// The two panels always get opposite states, so a caller cannot leave both requested at once.
void panels(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& parkcanvas,
            const lp::Ref<lp::SceneObject>& warning, bool parked) {
  setActive(b, parkcanvas, "parkcanvas", parked);
  setActive(b, warning, "warning", !parked);
}

bool isCar(const lp::Collider& c) { return c.object().compareTag("PlayerVehicle"); }

// Disabled colliders are left out: a car with four, one of them off, counts as three. The count is
// taken anew at each call, so switching a collider on or off changes the target.
int collidersOf(const lp::SceneObject& car) {
  int n = 0;
  for (const lp::Collider* c : car.getAll<lp::Collider>())
    if (c->enabled()) ++n;
  return n;
}

} // namespace

// ---- parkingsystem ------------------------------------------------------------------------------------

void parkingsystem::describe(lp::TypeBuilder<parkingsystem>& t) {
  // Registers the five shared fields through the concrete type, which is why each bay class has to
  // call it itself.
  describeBay(t);
  t.field("gm", &parkingsystem::gm).op("stop", &parkingsystem::stop);
}

void parkingsystem::onTriggerStay(lp::Collider& other) {
  if (!isCar(other)) return;
  panels(*this, parkcanvas, warning, true);
  // Every contact callback adds this step. By the constant alone it takes about 190 of them to
  // reach 0.95.
  activity::addToBar(*this, Mask, 0.005f, 10000);
}

// Leaving only swaps the panels; unlike in the other two bays, the progress made so far is kept.
void parkingsystem::onTriggerExit(lp::Collider& other) {
  if (isCar(other)) panels(*this, parkcanvas, warning, false);
}

void parkingsystem::update() {
  if (m_done || !full(*this, Mask)) return;
  lp::log("asdasd");
  setDrag(*this, rb, 20);
  showTick(*this, car);
  setActive(*this, parkcanvas, "parkcanvas", false);
  activity::reportSuccess(*this, gm);
  // Keeps the success report and the other finishing steps from running again while the bar stays
  // full.
  m_done = true;
}

void parkingsystem::stop() { setDrag(*this, rb, 20); }

// ---- carparking ---------------------------------------------------------------------------------------

void carparking::describe(lp::TypeBuilder<carparking>& t) {
  describeBay(t);
  t.field("count", &carparking::count)
      .field("vc", &carparking::vc)
      .field("green", &carparking::green)
      .field("red", &carparking::red)
      .op("stop", &carparking::stop);
}

void carparking::onTriggerEnter(lp::Collider& other) {
  if (!isCar(other)) return;
  // A collider without its counter is not one the designer meant to count.
  auto* counter = other.object().get<carprkingtrigger>();
  if (!counter) return;
  // With three enabled colliders the count runs 1, 2, 3 and only the third entry swaps the panels.
  ++counter->triggercount;
  // The panels say the whole car is in: every collider of the car's object, however many it has (a car
  // built of two would otherwise never be counted in, one of four too early).
  if (counter->triggercount == collidersOf(other.object())) panels(*this, parkcanvas, warning, true);
}

// The counter is not consulted here: one collider inside is enough to fill the bar, and only the
// panels wait for the whole car.
void carparking::onTriggerStay(lp::Collider& other) {
  if (isCar(other)) activity::addToBar(*this, Mask, 0.0008f);
}

void carparking::onTriggerExit(lp::Collider& other) {
  if (!isCar(other)) return;
  // Clamped at zero, so an exit without a counted entry cannot push the count negative and delay
  // the next full match.
  if (auto* counter = other.object().get<carprkingtrigger>())
    counter->triggercount = std::max(0, counter->triggercount - 1);
  panels(*this, parkcanvas, warning, false);
  // One exit from 0.96 leaves about 0.46, well under the mark, so the bay has to be filled again.
  activity::addToBar(*this, Mask, -0.5f, -10000);
}

void carparking::update() {
  if (!full(*this, Mask)) return;
  lp::log("asdasd");
  showTick(*this, car);
}

// The update of this bay leaves the drag alone, so the car is held only when this is called.
void carparking::stop() { setDrag(*this, rb, 2000); }

void carprkingtrigger::describe(lp::TypeBuilder<carprkingtrigger>& t) {
  t.field("triggercount", &carprkingtrigger::triggercount);
}

// ---- parkingsys2 --------------------------------------------------------------------------------------

void parkingsys2::describe(lp::TypeBuilder<parkingsys2>& t) {
  describeBay(t);
  t.field("count", &parkingsys2::count)
      .field("vc", &parkingsys2::vc)
      .op("stop", &parkingsys2::stop)
      .op("nonstop", &parkingsys2::nonstop);
}

// The tag test is turned round here: the other object must be the "park" one, not the car.
void parkingsys2::onTriggerStay(lp::Collider& other) {
  if (!other.object().compareTag("park")) return;
  ++count;
  // The first three callbacks return here; the fourth is the first to show the panel and add to
  // the bar.
  if (count < 4) return;
  panels(*this, parkcanvas, warning, true);
  activity::addToBar(*this, Mask, 0.0008f);
}

void parkingsys2::onTriggerExit(lp::Collider& other) {
  if (!other.object().compareTag("park")) return;
  // Starts the count over, so the next contact must again last four callbacks before it earns
  // anything.
  count = 0;
  panels(*this, parkcanvas, warning, false);
  activity::addToBar(*this, Mask, -0.05f, -10000);
}

void parkingsys2::update() {
  if (!full(*this, Mask)) return;
  lp::log("asdasd");
  setDrag(*this, rb, 2000);
  showTick(*this, car);
  setActive(*this, parkcanvas, "parkcanvas", false);
  setActive(*this, vc, "vc", false);
}

void parkingsys2::stop() { setDrag(*this, rb, 2000); }
// Releases the car, but while the bar is above the mark the next update sets the drag to 2000
// again.
void parkingsys2::nonstop() { setDrag(*this, rb, 0); }

// ---- parkingrod ---------------------------------------------------------------------------------------

void parkingrod::describe(lp::TypeBuilder<parkingrod>& t) { t.field("parkrod", &parkingrod::parkrod); }

void parkingrod::onTriggerEnter(lp::Collider& other) {
  if (!isCar(other)) return;
  activity::setTrigger(*this, parkrod, "parkrod", "open");
}

// No tag test, unlike the entry: whatever leaves the trigger sends "close".
void parkingrod::onTriggerExit(lp::Collider&) { activity::setTrigger(*this, parkrod, "parkrod", "close"); }

LP_REGISTER(parkingsystem);
LP_REGISTER(carparking);
LP_REGISTER(parkingsys2);
LP_REGISTER(carprkingtrigger);
LP_REGISTER(parkingrod);

} // namespace game
