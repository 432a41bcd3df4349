// The level introduction: the optional cutscene, the typed description and the OK button.
#include "game/audio/AudioManager.h"
#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

void setActive(const lp::Ref<lp::SceneObject>& obj, bool active) {
  if (obj) obj->setActive(active);
}

template <class T>
void setObjectActive(const lp::Ref<T>& behaviour, bool active) {
  if (behaviour) behaviour->object().setActive(active);
}

template <class T>
void enableBehaviour(const lp::Ref<T>& behaviour, bool enabled) {
  if (behaviour) behaviour->setEnabled(enabled);
}

/// Byte length of the first `n` characters of UTF-8 `s`, so typing never shows half a character.
size_t prefixBytes(const std::string& s, size_t n) {
  // A byte of the form 10xxxxxx continues a character, so the inner loop takes in the rest of each
  // one. For "aéb", bytes 61 C3 A9 62, n = 2 gives 3; an n beyond the end gives the full size.
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// Counts only the bytes that start a character, so "aéb" gives 3 from its 4 bytes.
size_t characterCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

} // namespace

/// Whether the cutscene on `camera` lets the player skip it: its LevelStartCutscene's IsSkipAble, read
/// through the type registry so the level does not depend on the cutscene code.
static bool cutsceneSkippable(const LevelManager& lm, const lp::SceneObject& camera) {
  lp::SceneBehaviour* cutscene = camera.behaviourByType("LevelStartCutscene");
  if (!cutscene) {
    designerError(lm, "LevelStartCutsceneCamera has no LevelStartCutscene; the cutscene cannot be skipped");
    return false;
  }
  const lp::FieldInfo* f = cutscene->type().findField("IsSkipAble");
  // The cast below reads the field as a raw bool, so a field of another kind must be turned away
  // first.
  if (!f || f->type->kind != lp::FieldKind::Bool) return false;
  return *static_cast<bool*>(f->access(cutscene));
}

lp::TimedRoutine LevelManager::cutscene(float time) {
  HUD_PopupManager* hud = hudPopupManager.get();
  if (LevelStartCutsceneCamera && hud && hud->CutSceneSkip &&
      cutsceneSkippable(*this, *LevelStartCutsceneCamera)) {
    hud->CutSceneSkip->object().setActive(true);
    // The handler is given by name, which has to match the op registered in describe.
    hud->CutSceneSkip->onClick.add(*this, "EndCutscene");
  }
  lp::log("inCutscene");
  if (hud) hud->onHideHUD();
  setActive(PlayerCamera, false);
  if (hud) setObjectActive(hud->StartOKButton, false);
  if (present(*this, LevelStartCutsceneCamera, "LevelStartCutsceneCamera"))
    LevelStartCutsceneCamera->setActive(true);

  co_await lp::wait::seconds(time);
  if (hudPopupManager) hudPopupManager->coverScreen(1);
  co_await lp::wait::seconds(0.5f);
  setActive(PlayerCamera, true);
  EndCutscene();
}

// Reached from the skip button or from the end of cutscene, and does the same either way: camera
// back, screen covered, introduction started. The introduction waits 1 s before uncovering, which
// matches the 1 s cover.
void LevelManager::EndCutscene() {
  setActive(PlayerCamera, true);
  if (AudioManager) AudioManager->PlaySound(AudioManager->Click);
  // Without this, a skipped cutscene would wake later, call EndCutscene again and start a second
  // introduction.
  stopRoutine(crtn);
  setActive(LevelStartCutsceneCamera, false);
  if (hudPopupManager) hudPopupManager->coverScreen(1);
  startRoutine(introduction());
  if (hudPopupManager) setObjectActive(hudPopupManager->CutSceneSkip, false);
}

lp::TimedRoutine LevelManager::introduction() {
  co_await lp::wait::seconds(1);
  if (hudPopupManager) hudPopupManager->uncoverScreen(1);
  co_await lp::wait::seconds(0.01f);
  startRoutine(typeDescription());
  if (hudPopupManager) {
    setActive(hudPopupManager->LD, true);
    setObjectActive(hudPopupManager->LevelDescptionT, true);
    enableBehaviour(hudPopupManager->PopCanvas, true);
  }
  // Typing runs in its own routine, and this wait does not follow it. A 40-character description
  // needs about 1.5 + 40 x 0.05 = 3.5 s to show in full, so its LDTime must be at least 4 or the
  // panel closes before the text is complete.
  co_await lp::wait::seconds(static_cast<float>(LDTime));
  if (hudPopupManager) {
    setObjectActive(hudPopupManager->StartOKButton, true);
    setActive(hudPopupManager->LD, false);
    setObjectActive(hudPopupManager->LevelDescptionT, false);
  }
}

lp::TimedRoutine LevelManager::typeDescription() {
  co_await lp::wait::seconds(1.5f);
  const size_t length = characterCount(LevelDescription);
  // Takes one step more than there are characters: step 0 writes an empty text that clears the old
  // one, and the last step writes the whole description.
  for (size_t i = 0; i <= length; ++i) {
    typing();
    currentText = LevelDescription.substr(0, prefixBytes(LevelDescription, i));
    if (hudPopupManager && hudPopupManager->LevelDescptionT)
      hudPopupManager->LevelDescptionT->text = currentText;
    co_await lp::wait::seconds(0.05f);
    typingoff();
  }
}

void LevelManager::typing() {
  if (typr) typr->play();
}

void LevelManager::typingoff() {
  if (typr) typr->pause();
}

} // namespace game
