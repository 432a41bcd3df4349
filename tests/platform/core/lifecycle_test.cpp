#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace lp;

TEST(Smoke, builds) {
  World w;
  SceneObject* o = w.createObject("a");
  EXPECT_EQ(o->name(), "a");
}
