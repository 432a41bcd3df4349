// Finding objects and behaviours: by name, by path, by tag, by type, in children and parents.
#include "CoreTestKit.h"

#include <algorithm>
#include <vector>

using namespace lp;

namespace {

// Each test starts from the same small scene, built in SetUp, and asks the world or a single
// object for something in it. The scene is made of near misses: two roots share a name, one button
// and one checkpoint are inactive, and the arrow sits below a checkpoint. Expected answers depend
// on the order in which SetUp creates things, since the first match wins. Many tests then change
// activity, tags, order or parents and ask again, because a lookup must reflect the scene as it is
// now.
class Checkpoint : public SceneBehaviour {};
class Arrow : public SceneBehaviour {};

// Two canvases, as a level with a leftover menu canvas has; only the second holds the popup.
class Finding : public coretest::CoreTest {
protected:
  // Keep the order of creation: the empty canvas comes before the one with the popup, and the
  // inactive cp1 comes before cp2 and cp3. Swapping them would change which object counts as first
  // in the tests below.
  void SetUp() override {
    CoreTest::SetUp();
    menuCanvas = world.createObject("Canvas");
    levelCanvas = world.createObject("Canvas");
    popup = world.createObject("Popup", levelCanvas);
    ok = world.createObject("OK", popup);
    retry = world.createObject("Retry", popup);
    retry->setActive(false);

    cp1 = world.createObject("CP1");
    cp2 = world.createObject("CP2");
    cp3 = world.createObject("CP3");
    for (SceneObject* cp : {cp1, cp2, cp3}) {
      cp->setTag("CP");
      cp->addBehaviour<Checkpoint>();
    }
    cp1->setActive(false); // already passed
    world.createObject("Arrow", cp3)->addBehaviour<Arrow>();
  }
  // The world owns these objects. The pointers are good only until the object is destroyed and
  // that frame has ended.
  SceneObject *menuCanvas = nullptr, *levelCanvas = nullptr, *popup = nullptr, *ok = nullptr,
              *retry = nullptr;
  SceneObject *cp1 = nullptr, *cp2 = nullptr, *cp3 = nullptr;
};

TEST_F(Finding, byNameGivesTheFirstActiveObject) {
  EXPECT_EQ(world.find("Canvas"), menuCanvas);
  EXPECT_EQ(world.find("OK"), ok);
  EXPECT_EQ(world.find("Retry"), nullptr) << "inactive";
  EXPECT_EQ(world.findIncludingInactive("Retry"), retry);
  EXPECT_EQ(world.find("Nothing"), nullptr);
  // With the first canvas off, the same name leads to the second one.
  menuCanvas->setActive(false);
  EXPECT_EQ(world.find("Canvas"), levelCanvas);
}

TEST_F(Finding, byPathSearchesEveryRootOfThatName) {
  // The first Canvas has no Popup, so a search that gave up after the first root of that name
  // would return null here.
  EXPECT_EQ(world.find("Canvas/Popup/OK"), ok);
  EXPECT_EQ(world.find("/Canvas/Popup/OK"), ok);
  EXPECT_EQ(world.find("Canvas/Popup"), popup);
  // A plain name such as "OK" is found at any depth, but a path is matched from the top down.
  EXPECT_EQ(world.find("Popup/OK"), nullptr) << "a path starts at a root";
  EXPECT_EQ(world.find("Canvas/Popup/Retry"), nullptr);
  EXPECT_EQ(world.findIncludingInactive("Canvas/Popup/Retry"), retry);
  EXPECT_EQ(world.find("Canvas/Popup/Missing"), nullptr);
  // The OK button's own switch stays on. An inactive ancestor is enough to hide it from find().
  levelCanvas->setActive(false);
  EXPECT_EQ(world.find("Canvas/Popup/OK"), nullptr) << "under an inactive root";
  EXPECT_EQ(world.findIncludingInactive("Canvas/Popup/OK"), ok);
}

TEST_F(Finding, byTagGivesTheFirstActiveInCreationOrder) {
  // cp1 was created first and has the tag, but it is inactive, so cp2 is the first that counts.
  EXPECT_EQ(world.findWithTag("CP"), cp2);
  EXPECT_EQ(world.findAllWithTag("CP"), (std::vector<SceneObject*>{cp2, cp3}));
  cp2->setActive(false);
  EXPECT_EQ(world.findWithTag("CP"), cp3);
  EXPECT_EQ(world.findWithTag("Player"), nullptr);
  EXPECT_TRUE(world.findAllWithTag("Player").empty());
  EXPECT_TRUE(cp3->compareTag("CP"));
  EXPECT_EQ(world.findWithTag("Untagged"), menuCanvas) << "objects start untagged";
}

TEST_F(Finding, byTagFollowsRetaggingAndDestructionInCreationOrder) {
  // Tagged in the opposite order to their creation: creation order still decides.
  cp3->setTag("Goal");
  cp2->setTag("Goal");
  EXPECT_EQ(world.findAllWithTag("Goal"), (std::vector<SceneObject*>{cp2, cp3}));
  EXPECT_TRUE(world.findAllWithTag("CP").empty()) << "cp1, the one left, is inactive";
  // An inactive object keeps its tag, so it can be found by it again once it is switched on.
  cp1->setActive(true);
  EXPECT_EQ(world.findWithTag("CP"), cp1);
  cp2->setTag("Untagged");
  EXPECT_EQ(world.findWithTag("Goal"), cp3);
  // The canvases and other objects are untagged too, so only membership is checked and not a
  // position.
  const std::vector<SceneObject*> untagged = world.findAllWithTag("Untagged");
  EXPECT_NE(std::find(untagged.begin(), untagged.end(), cp2), untagged.end());
  cp3->destroy();
  EXPECT_EQ(world.findWithTag("Goal"), cp3) << "found until the end of the frame";
  world.frame(0.02f);
  EXPECT_EQ(world.findWithTag("Goal"), nullptr);
  // The tag has just lost its last object. It must work again for one created later.
  SceneObject* late = world.createObject("Late");
  late->setTag("Goal");
  EXPECT_EQ(world.findWithTag("Goal"), late);
}

TEST_F(Finding, behaviourByTypeSkipsInactiveObjectsUnlessAsked) {
  EXPECT_EQ(world.findBehaviour<Checkpoint>(), cp2->get<Checkpoint>());
  EXPECT_EQ(world.findBehaviour<Checkpoint>(true), cp1->get<Checkpoint>());
  EXPECT_EQ(world.findAllBehaviours<Checkpoint>().size(), 2u);
  EXPECT_EQ(world.findAllBehaviours<Checkpoint>(true).size(), 3u);
  // The canvases and the popup's objects carry no behaviours and cp1 is inactive, so cp2's
  // checkpoint is the first behaviour of any kind.
  EXPECT_EQ(world.findBehaviour<SceneBehaviour>(), cp2->get<Checkpoint>()) << "a base type finds its kinds";
  cp2->setActive(false);
  cp3->setActive(false);
  EXPECT_EQ(world.findBehaviour<Checkpoint>(), nullptr);
  EXPECT_EQ(world.findBehaviour<Arrow>(), nullptr) << "under an inactive parent";
}

TEST_F(Finding, inChildrenAndInParents) {
  Arrow* arrow = world.find("CP3/Arrow")->get<Arrow>();
  EXPECT_EQ(cp3->getInChildren<Arrow>(), arrow);
  EXPECT_EQ(arrow->object().getInParent<Checkpoint>(), cp3->get<Checkpoint>());
  EXPECT_EQ(cp3->getInChildren<Checkpoint>(), cp3->get<Checkpoint>()) << "itself first";
  EXPECT_EQ(cp2->getInChildren<Arrow>(), nullptr);

  // Only the arrow's own object is switched off here and cp3 stays active, so the search has to
  // check each child it visits.
  arrow->object().setActive(false);
  EXPECT_EQ(cp3->getInChildren<Arrow>(), nullptr);
  EXPECT_EQ(cp3->getInChildren<Arrow>(true), arrow);
  EXPECT_EQ(cp3->getAllInChildren<Arrow>().size(), 0u);
  EXPECT_EQ(cp3->getAllInChildren<Arrow>(true).size(), 1u);
  EXPECT_EQ(cp3->behaviourByType("Checkpoint"), cp3->get<Checkpoint>());
  // Looking up by type name covers the object's own behaviours only. The arrow belongs to a child
  // of cp3.
  EXPECT_EQ(cp3->behaviourByType("Arrow"), nullptr);
}

TEST_F(Finding, childrenByIndexAndByPath) {
  EXPECT_EQ(popup->child(0), ok);
  EXPECT_EQ(popup->child(1), retry);
  // The popup has children 0 and 1. An index past the end gives null and a log line with the path
  // and the count.
  EXPECT_EQ(popup->child(2), nullptr);
  EXPECT_TRUE(logged("Canvas/Popup: has no child 2 (it has 2)"));
  EXPECT_EQ(levelCanvas->findChild("Popup/Retry"), retry) << "children by path include inactive ones";
  EXPECT_EQ(ok->path(), "Canvas/Popup/OK");
  EXPECT_EQ(&ok->root(), levelCanvas);
  EXPECT_TRUE(ok->isChildOf(*levelCanvas));
  EXPECT_FALSE(levelCanvas->isChildOf(*ok));

  // Moving retry to the front pushes ok from index 0 to index 1.
  retry->setSiblingIndex(0);
  EXPECT_EQ(popup->child(0), retry);
  EXPECT_EQ(ok->siblingIndex(), 1u);
}

} // namespace

TEST_F(Finding, AFileIdFindsTheFirstLiveObjectAndFollowsTheHierarchyAsItChanges) {
  ok->setFileId("button");
  retry->setFileId("button");
  EXPECT_EQ(world.findByFileId("button"), ok); // inactive or not, the first depth first
  EXPECT_EQ(world.findByFileId("missing"), nullptr);

  // Each of these changes which object a walk of the world meets first; the next lookup must see it.
  retry->setSiblingIndex(0);
  EXPECT_EQ(world.findByFileId("button"), retry);
  // cp3 is a root created after the canvases, so a walk of the world now meets ok under the second
  // canvas before it meets retry.
  retry->setParent(cp3);
  EXPECT_EQ(world.findByFileId("button"), ok);
  // Retry has already moved to cp3 and survives; ok goes with the popup. Unlike a lookup by tag,
  // this one passes over queued objects before the frame ends.
  popup->destroy(); // queued: its tree is skipped at once
  EXPECT_EQ(world.findByFileId("button"), retry);
  world.frame(1.0f / 60.0f);
  // This id was looked up earlier and gave null. That answer must not stick once an object takes
  // the id.
  SceneObject* late = world.createObject("Late");
  late->setFileId("missing");
  EXPECT_EQ(world.findByFileId("missing"), late);
  retry->setFileId("other");
  EXPECT_EQ(world.findByFileId("button"), nullptr);
  EXPECT_EQ(world.findByFileId("other"), retry);
}
