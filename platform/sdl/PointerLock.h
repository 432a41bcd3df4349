#pragma once
// Whether the desktop window holds the mouse pointer: the game asks for it through the touch-input
// layer's pointer control (lock it to the centre, hide it) and the window grants it only while the player
// is actually in the game. It lets go while the window has lost the focus or is paused, and when the
// player presses Escape, so the pointer can always be got back to click the on-screen buttons; Escape
// again takes it back, as does the game's next request after it stopped asking (the controls came back
// after a popup). Kept free of SDL so the rules can be tested on their own.

namespace lp {

class PointerLock {
public:
  /// What the game asks for this frame.
  void request(bool lock, bool hide) {
    m_wantLock = lock;
    m_wantHide = hide;
    if (!lock) m_letGo = false; // the next time the game asks, it gets the pointer at once
  }
  void setFocused(bool focused) { m_focused = focused; }
  void setPaused(bool paused) { m_paused = paused; }

  /// Escape pressed: true when it let go of the pointer or took it back (the key is then the window's).
  bool escape() {
    if (!m_wantLock || !available()) return false;
    m_letGo = !m_letGo;
    return true;
  }

  /// The pointer is held: hidden, kept in the centre, its movement turning the view.
  [[nodiscard]] bool locked() const { return m_wantLock && !m_letGo && available(); }
  /// The pointer is not drawn.
  [[nodiscard]] bool hidden() const { return locked() || (m_wantHide && !m_letGo && available()); }

private:
  [[nodiscard]] bool available() const { return m_focused && !m_paused; }

  bool m_wantLock = false;
  bool m_wantHide = false;
  bool m_focused = true;
  bool m_paused = false;
  bool m_letGo = false;
};

} // namespace lp
