#pragma once
// A designer field naming a sound clip ("ui_click"). Scene files give the name as a string; the clip
// itself is read on first use.

#include "platform/audio/AudioClip.h"
#include "platform/core/Type.h"

#include <memory>
#include <string>

namespace lp {

class SoundClip {
public:
  SoundClip() = default;
  explicit SoundClip(std::string name) : m_name(std::move(name)) {}

  [[nodiscard]] const std::string& name() const { return m_name; }
  /// True when no clip is named: a slot the designer left empty, which plays nothing.
  [[nodiscard]] bool empty() const { return m_name.empty(); }
  [[nodiscard]] explicit operator bool() const { return !empty(); }
  /// The clip (read on first use), or nullptr when none is named. A missing file gives a clip of length 0.
  [[nodiscard]] std::shared_ptr<const AudioClip> clip() const;
  /// Seconds; 0 when none is named or the file is missing.
  [[nodiscard]] float length() const;

  friend bool operator==(const SoundClip& a, const SoundClip& b) { return a.m_name == b.m_name; }

private:
  std::string m_name;
  mutable std::shared_ptr<const AudioClip> m_clip;
};

template <>
struct FieldTraits<SoundClip> {
  static const FieldType& type();
};

} // namespace lp
