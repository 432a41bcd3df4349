/*
 * Turns a prepared file into live objects in three passes inside one construction batch. The first
 * makes the objects and their behaviours, the second writes fields and enabled flags, and the
 * third switches off inactive objects. References can point forward in the file, which is why no
 * field is written until the first pass is done.
 */
#include "platform/data/SceneBuild.h"

#include "platform/core/World.h"
#include "platform/data/SceneFields.h"

namespace lp::scenefile {

namespace {

bool buildInBatch(World& world, const PreparedFile& file, SceneObject* parent,
                  std::vector<SceneObject*>& made, std::string& error) {
  BuiltObjects built;
  built.objects.reserve(file.nodes.size());
  built.firstBehaviour.reserve(file.nodes.size());
  for (const PreparedNode& node : file.nodes) {
    // A parent must come before its children in `nodes`, because it is looked up among the objects
    // already made.
    SceneObject* o = world.createObject(
        node.name, node.parent < 0 ? parent : built.objects[static_cast<size_t>(node.parent)]);
    // Noted at once, so the caller can still clean up if a later component fails.
    if (node.parent < 0) made.push_back(o);
    built.objects.push_back(o);
    o->setTag(node.tag);
    o->setFileId(node.fileId);
    o->setLocalPosition(node.position);
    o->setLocalRotation(node.rotation);
    o->setLocalScale(node.scale);
    // A template built under a parent at run time is part of that parent's scene.
    if (node.persistent && node.parent < 0 && !parent) o->setPersistent(true);
    // Behaviours of all nodes share one flat list. Nodes with 2, 0 and 3 components start at 0, 2
    // and 2, and component c of node n sits at firstBehaviour[n] + c.
    built.firstBehaviour.push_back(built.behaviours.size());
    for (const PreparedComponent& comp : node.components) {
      SceneBehaviour* b = o->addBehaviour(*comp.type);
      if (!b) {
        error = file.file + ": " + o->path() + ": cannot add a " + comp.type->name;
        return false;
      }
      built.behaviours.push_back(b);
    }
  }
  // Every object exists now, so every reference has its target.
  for (size_t n = 0; n < file.nodes.size(); ++n) {
    const auto& components = file.nodes[n].components;
    for (size_t c = 0; c < components.size(); ++c) {
      SceneBehaviour& b = *built.behaviours[built.firstBehaviour[n] + c];
      for (const FieldWrite& w : components[c].writes)
        if (!applyFieldWrite(file, static_cast<int32_t>(n), built, w, b, error)) return false;
      if (!components[c].enabled) b.setEnabled(false);
    }
  }
  for (size_t n = 0; n < file.nodes.size(); ++n)
    if (!file.nodes[n].active) built.objects[n]->setActive(false);
  return true;
}

} // namespace

bool buildPrepared(World& world, const PreparedFile& file, SceneObject* parent,
                   std::vector<SceneObject*>& roots, std::string& error) {
  // New roots are held here first, so `roots` changes only on success.
  std::vector<SceneObject*> made;
  world.beginConstruction();
  bool ok = buildInBatch(world, file, parent, made, error);
  if (!ok) {
    // Inactive before the batch closes, so nothing of the broken scene ever wakes.
    for (SceneObject* o : made) {
      o->setPersistent(false);
      o->setActive(false);
      o->destroy();
    }
  }
  world.endConstruction();
  if (ok) roots.insert(roots.end(), made.begin(), made.end());
  return ok;
}

} // namespace lp::scenefile
