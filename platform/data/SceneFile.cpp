/*
 * Serves the world's scene requests in two stages: a SceneLibrary reads and checks a file into a
 * const PreparedFile, and buildPrepared turns that into objects. Callers hold the prepared file as
 * a shared_ptr<const void>, so they need not know its type. Problems are gathered as a list and
 * joined into one string for the calls that report through a single `error`.
 */
#include "platform/data/SceneFile.h"

#include "platform/data/BuildList.h"
#include "platform/data/SceneBuild.h"
#include "platform/data/SceneLibrary.h"

namespace lp {

namespace {
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}
} // namespace

SceneFileSource::SceneFileSource() : m_library(std::make_unique<scenefile::SceneLibrary>()) {}

// Defined here because the header only forward-declares SceneLibrary, and unique_ptr needs the
// complete type to delete it.
SceneFileSource::~SceneFileSource() = default;

std::shared_ptr<const void> SceneFileSource::prepare(const std::string& file, std::string& error) {
  std::vector<std::string> errors;
  auto prepared = m_library->prepareScene(file, errors);
  if (!prepared) error = joinLines(errors);
  return prepared;
}

bool SceneFileSource::build(World& world, const std::shared_ptr<const void>& prepared, std::string& error) {
  if (!prepared) {
    error = "nothing to build: the scene was not prepared";
    return false;
  }
  std::vector<SceneObject*> roots;
  // The cast back from void is unchecked, so `prepared` must come from one of this class's prepare
  // functions.
  return scenefile::buildPrepared(world, *std::static_pointer_cast<const scenefile::PreparedFile>(prepared),
                                  nullptr, roots, error);
}

SceneObject* SceneFileSource::instantiate(World& world, std::string_view templateName, SceneObject* parent,
                                          std::string& error) {
  std::vector<std::string> errors;
  auto templ = m_library->templateFor(templateName, {}, errors);
  if (!templ) {
    error = joinLines(errors);
    return nullptr;
  }
  std::vector<SceneObject*> roots;
  if (!scenefile::buildPrepared(world, *templ, parent, roots, error)) return nullptr;
  // A template file has a single root object, so the front entry is the whole instance.
  return roots.front();
}

std::shared_ptr<const void> SceneFileSource::prepareScene(std::string_view file,
                                                          std::vector<std::string>& errors) {
  return m_library->prepareScene(file, errors);
}

std::shared_ptr<const void> SceneFileSource::prepareText(std::string_view file, std::string_view text,
                                                         std::vector<std::string>& errors) {
  return m_library->prepareText(file, text, false, errors);
}

std::shared_ptr<const void> SceneFileSource::prepareTemplate(std::string_view name,
                                                             std::vector<std::string>& errors) {
  return m_library->templateFor(name, {}, errors);
}

void SceneFileSource::clearTemplateCache() { scenefile::SceneLibrary::clearTemplates(); }

bool installSceneFiles(World& world, std::string* error) {
  world.setSceneSource(std::make_unique<SceneFileSource>());
  std::string why;
  if (loadBuildList(world, why)) return true;
  if (error) *error = why;
  return false;
}

} // namespace lp
