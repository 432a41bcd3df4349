/*
 * Steps the registered animation controllers once per frame from a list of references that
 * tolerates changes made by animation callbacks during the walk.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/AnimationController.h"

#include <algorithm>

namespace lp {

void AnimationSystem::afterUpdate(World& world) {
  const Time& t = world.time();
  // Controllers enabled by a callback during the walk wait for the next frame; ones disabled are
  // left as null entries and swept afterwards.
  m_stepping = true;
  const size_t n = m_controllers.size();
  // Indexing survives the list growing inside a callback, where iterators would not.
  for (size_t i = 0; i < n; ++i) {
    AnimationController* c = m_controllers[i].get();
    if (c && c->isActiveAndEnabled()) c->advance(c->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  }
  m_stepping = false;
  std::erase_if(m_controllers, [](const Ref<AnimationController>& r) { return !r; });
}

// A duplicate entry would advance the controller twice per frame.
void AnimationSystem::add(AnimationController& controller) {
  if (std::find(m_controllers.begin(), m_controllers.end(), &controller) == m_controllers.end())
    m_controllers.emplace_back(&controller);
}

void AnimationSystem::remove(AnimationController& controller) {
  // Erasing during the walk would shift later entries down and skip one, so the slot is only
  // emptied.
  for (auto& r : m_controllers)
    if (r == &controller) r.reset();
  if (!m_stepping) std::erase_if(m_controllers, [](const Ref<AnimationController>& r) { return !r; });
}

size_t AnimationSystem::controllerCount() const {
  return size_t(std::count_if(m_controllers.begin(), m_controllers.end(),
                              [](const Ref<AnimationController>& r) { return bool(r); }));
}

// Repeated calls return the world's existing system.
AnimationSystem& installAnimation(World& world) {
  if (AnimationSystem* s = world.system<AnimationSystem>()) return *s;
  return world.addSystem<AnimationSystem>();
}

} // namespace lp
