// A grid of template copies made when the object first becomes active, each a little off its grid point.
#include "SceneTestSupport.h"

#include "platform/data/GridScatter.h"

#include <cmath>

namespace lp::test {
namespace {

// Drives GridScatter through a World: the helper sets up one scatter object, activation makes the
// copies, and the tests read them back as children of that object. The first test makes the copies
// by a later setActive and then compares them with a second world where the object is active from
// the start. The second covers the inputs that make no copies and checks what is logged.
class GridScatterTest : public SceneFileTest {};

// Fields are assigned after addBehaviour, so an active object has to be made between
// beginConstruction and endConstruction, or the copies would be due before the fields are set. The
// grid is 3 columns by 4 rows, which gives 12 copies.
GridScatter* scatter(World& world, bool active, const char* templateName = "popup") {
  SceneObject* field = world.createObject("Field");
  field->setActive(active);
  field->setPosition({10, 0, 20});
  auto* grid = field->addBehaviour<GridScatter>();
  grid->templateName = templateName;
  grid->columns = 3;
  grid->rows = 4;
  grid->spacing = {0.5f, 2};
  grid->jitter = 0.1f;
  grid->turn = 30;
  return grid;
}

TEST_F(GridScatterTest, copiesFillTheGridOnlyOnceTheObjectIsActiveAndStayNearTheirPoints) {
  World world;
  ASSERT_TRUE(installSceneFiles(world));
  world.beginConstruction();
  GridScatter* grid = scatter(world, false);
  world.endConstruction();
  EXPECT_EQ(grid->object().childCount(), 0u) << "a level never played costs nothing";

  grid->object().setActive(true);
  ASSERT_EQ(grid->made(), 12);
  ASSERT_EQ(grid->object().childCount(), 12u);
  for (size_t k = 0; k < 12; ++k) {
    const SceneObject* copy = grid->object().child(k);
    EXPECT_EQ(copy->name(), "Popup");
    EXPECT_EQ(copy->childCount(), 1u) << "the whole template";
    // Copies are made column by column, so k = i * 4 + j. For k = 7 that is i = 1 and j = 3, with
    // its grid point at x 0.5 and z 6.
    const int i = static_cast<int>(k) / 4, j = static_cast<int>(k) % 4;
    const Vec3 p = copy->localPosition();
    EXPECT_LE(std::abs(p.x - 0.5f * static_cast<float>(i)), 0.1f + 1e-5f);
    EXPECT_LE(std::abs(p.z - 2.0f * static_cast<float>(j)), 0.1f + 1e-5f);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_LE(std::abs(toEuler(copy->localRotation()).x), 1e-3f) << "turned about the up axis only";
  }
  // The last copy has j = 3, so its local z is about 6, on top of the parent's z of 20.
  EXPECT_NEAR(grid->object().child(11)->position().z, 20 + 6, 0.1f + 1e-4f);

  grid->object().setActive(false);
  grid->object().setActive(true);
  EXPECT_EQ(grid->object().childCount(), 12u) << "made once";

  World again;
  ASSERT_TRUE(installSceneFiles(again));
  again.beginConstruction();
  GridScatter* twin = scatter(again, true);
  again.endConstruction();
  // This one was active from the start, yet its positions must match exactly, without a tolerance:
  // the jitter has to be repeatable and not depend on when the copies are made.
  ASSERT_EQ(twin->made(), 12);
  for (size_t k = 0; k < 12; ++k)
    EXPECT_EQ(twin->object().child(k)->localPosition(), grid->object().child(k)->localPosition())
        << "the same scene lays out the same copies";
}

TEST_F(GridScatterTest, aMissingTemplateOrAnEmptyGridMakesNothingAndSaysSoOnce) {
  World world;
  ASSERT_TRUE(installSceneFiles(world));
  const size_t mark = Log::mark();
  world.beginConstruction(); // the fields are set before the copies are made, as a scene file does
  GridScatter* missing = scatter(world, true, "no_such_template");
  world.endConstruction();
  EXPECT_EQ(missing->made(), 0);
  EXPECT_EQ(missing->object().childCount(), 0u);
  // Made outside a construction block and without a templateName. The count of 1 below spans both
  // objects, so the missing template must not log this message too.
  SceneObject* empty = world.createObject("Empty");
  auto* none = empty->addBehaviour<GridScatter>();
  EXPECT_EQ(none->made(), 0);
  EXPECT_TRUE(Log::containsSince(mark, "no_such_template"));
  EXPECT_EQ(Log::countSince(mark, "GridScatter: needs a templateName"), 1u);
}

} // namespace
} // namespace lp::test
