#pragma once
// Small front-end buttons: the character buttons that all lead to level selection, and the close buttons
// of popups.

#include "platform/core/SceneBehaviour.h"

namespace game {

/// Three character buttons; each opens level selection without recording a choice.
class charswap : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<charswap>& t);

  void p1();
  void p2();
  void p3();
};

/// Closes the popup it sits on.
class exit : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<exit>& t);

  void exitt();
};

/// Closes the popup it sits on and lets the game run again.
class exit1 : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<exit1>& t);

  void exitt();
};

} // namespace game
