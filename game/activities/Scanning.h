#pragma once
// Security scans. Walking into a scanner's zone opens its scan screen; each press of the scan button adds
// one hundredth of the frame time plus 0.15 to the scan bar (from 0.01, so the seventh press passes 0.95).
// A full bar either ends the vehicle scan in success or shows the clear and reject buttons of a person's
// scan. Which decision is right depends on the scanner: humanscan, ff and ff1 fail on a rejection (ff and
// ff1 open the next person's scanner after a clearance), scancontrols2 and fw succeed on one and fail on
// a clearance. pedofilesidentify asks the player to point out the suspect, with a 10-second hint;
// thiefdetector is an alarm zone that fails the level.
//
// Every frame with a full bar writes "asdasd" to the log, and the vehicle scan starts its 3-second success
// routine in each such frame: the level's GameManager takes only the first success.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class AudioSource;
class Button;
class Image;
} // namespace lp

namespace game {

/// What every scanner has: the scan bar, its camera and screen, and the level's navigation display.
class ScanStation : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> scancam;
  lp::Ref<lp::Image> Mask; ///< the scan bar
  lp::Ref<lp::SceneObject> scansystem;
  lp::Ref<lp::SceneObject> scanobj;
  lp::Ref<lp::SceneObject> btnscan;
  lp::Ref<lp::SceneObject> gm; ///< carries the GameManager and the HUD_PopupManager; unset: the live ones
  lp::Ref<lp::SceneObject> nav;

  static constexpr float kStartFill = 0.01f;
  static constexpr float kGain = 0.15f;
  static constexpr float kFull = 0.95f;

  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  void scan();

  /// The bar is past 0.95: the result is due.
  [[nodiscard]] bool full() const;

protected:
  template <class T>
  static void describeStation(lp::TypeBuilder<T>& t) {
    t.field("scancam", &ScanStation::scancam)
        .field("Mask", &ScanStation::Mask)
        .field("scansystem", &ScanStation::scansystem)
        .field("scanobj", &ScanStation::scanobj)
        .field("btnscan", &ScanStation::btnscan)
        .field("gm", &ScanStation::gm)
        .field("nav", &ScanStation::nav)
        .op("scan", &ScanStation::scan);
  }

  /// What a scanner does at its start on top of the bar and the camera.
  virtual void prepare() {}
  virtual void zoneEntered() {}
  virtual void whileFull() = 0;

  void showControls();
  void hideControls();
  void succeed();
  void fail(std::string_view reason);
  /// Closes the scan screen and its camera and brings the navigation display back.
  void closeScreen();
};

/// The vehicle scan: the player's car is swapped for a parked one at the scanner; a full bar wins.
class scancontrols final : public ScanStation {
public:
  lp::Ref<lp::SceneObject> dumpl;  ///< the player's figure in the car
  lp::Ref<lp::SceneObject> dumcar; ///< the parked dummy car
  lp::Ref<lp::SceneObject> plcar;  ///< the player's car

  static constexpr float kHideDelay = 1;
  static constexpr float kSuccessDelay = 2;

  static void describe(lp::TypeBuilder<scancontrols>& t);

private:
  void zoneEntered() override;
  void whileFull() override;
  lp::TimedRoutine scancomp();
};

/// A person's scan that ends in the player's decision.
class PersonScan : public ScanStation {
public:
  lp::Ref<lp::SceneObject> dummy; ///< the scanned figure, with its AnimationController
  lp::Ref<lp::SceneObject> btnreject;
  lp::Ref<lp::SceneObject> btnclear;

  void clear();
  void reject();

protected:
  template <class T>
  static void describePerson(lp::TypeBuilder<T>& t) {
    describeStation(t);
    t.field("dummy", &PersonScan::dummy)
        .field("btnreject", &PersonScan::btnreject)
        .field("btnclear", &PersonScan::btnclear)
        .op("clear", &PersonScan::clear)
        .op("reject", &PersonScan::reject);
  }

  void whileFull() override;
  void scanTrigger();
  virtual void onClear() = 0;
  virtual void onReject() = 0;
};

/// A traveller at the body scanner: clearing lets her walk on, rejecting an innocent fails.
class humanscan final : public PersonScan {
public:
  lp::Ref<lp::SceneObject> aidummy;  ///< the waiting person
  lp::Ref<lp::SceneObject> action;   ///< held, not used
  lp::Ref<lp::SceneObject> aidummy2; ///< the person after being let through

  static void describe(lp::TypeBuilder<humanscan>& t);

private:
  void prepare() override;
  void onClear() override;
  void onReject() override;
};

/// A smuggler's scan: rejecting wins, clearing fails.
class scancontrols2 final : public PersonScan {
public:
  static void describe(lp::TypeBuilder<scancontrols2>& t) { describePerson(t); }

private:
  void onClear() override;
  void onReject() override;
};

/// Like scancontrols2, with the decision's steps in another order.
class fw final : public PersonScan {
public:
  static void describe(lp::TypeBuilder<fw>& t) { describePerson(t); }

private:
  void onClear() override;
  void onReject() override;
};

/// An innocent traveller in a queue: rejecting fails, clearing opens the next person's scanner.
class NextInQueue : public PersonScan {
public:
  lp::Ref<lp::SceneObject> nxtscan;

protected:
  template <class T>
  static void describeQueue(lp::TypeBuilder<T>& t) {
    describePerson(t);
    t.field("nxtscan", &NextInQueue::nxtscan);
  }

private:
  void onClear() override;
  void onReject() override;
};

class ff final : public NextInQueue {
public:
  static void describe(lp::TypeBuilder<ff>& t) { describeQueue(t); }
};

class ff1 final : public NextInQueue {
public:
  static void describe(lp::TypeBuilder<ff1>& t) { describeQueue(t); }
};

/// Point out the suspect: standing in the zone shows the choice; the hint shows for 10 s.
class pedofilesidentify final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Button> btn; ///< the choose button
  lp::Ref<lp::SceneObject> Tip;
  lp::Ref<lp::SceneObject> canvass;
  lp::Ref<lp::SceneObject> moralimage;

  static constexpr float kTipTime = 10;

  static void describe(lp::TypeBuilder<pedofilesidentify>& t);

  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;

  void rightbtn();
  void wrongbtn();
  void Tipp();

private:
  lp::TimedRoutine mytipp();
};

/// An alarm zone: the player walking in sets off the alarm and fails the level.
class thiefdetector final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::AudioSource> alert;

  static void describe(lp::TypeBuilder<thiefdetector>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game
