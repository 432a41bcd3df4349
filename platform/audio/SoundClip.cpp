/*
 * Finds a sound clip by name when its data or length is asked for, and describes the type to the
 * field system as one set from a string.
 */
#include "platform/audio/SoundClip.h"

namespace lp {

std::shared_ptr<const AudioClip> SoundClip::clip() const {
  if (m_name.empty()) return nullptr;
  // A cached clip is kept as long as its name still equals m_name.
  if (!m_clip || m_clip->name() != m_name) m_clip = AudioClips::get(m_name);
  return m_clip;
}

float SoundClip::length() const {
  auto c = clip();
  return c ? c->length() : 0.0f;
}

const FieldType& FieldTraits<SoundClip>::type() {
  static const FieldType t = [] {
    FieldType f;
    f.kind = FieldKind::String;
    f.name = "sound clip";
    f.setString = [](void* field, const std::string& text) {
      *static_cast<SoundClip*>(field) = SoundClip(text);
      return true;
    };
    return f;
  }();
  return t;
}

} // namespace lp
