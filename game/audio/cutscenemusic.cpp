#include "game/audio/cutscenemusic.h"

#include "game/level/DesignerError.h"
#include "platform/audio/AudioSource.h"

namespace game {

void cutscenemusic::describe(lp::TypeBuilder<cutscenemusic>& t) {
  t.field("gm", &cutscenemusic::gm).field("vl2", &cutscenemusic::vl2);
}

// Nothing raises the volume again when the cutscene ends; levels that want it back do it themselves.
void cutscenemusic::awake() {
  vl2 = 0.01f;
  if (!present(*this, gm, "gm")) return;
  lp::AudioSource* source = gm->get<lp::AudioSource>();
  if (!source) {
    designerError(*this, "gm has no audio source");
    return;
  }
  source->volume = 0.01f;
}

LP_REGISTER(cutscenemusic);

} // namespace game
