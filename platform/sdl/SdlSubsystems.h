#pragma once
// A share of SDL's subsystems for as long as its owner lives. SDL counts starts and stops per subsystem,
// so a window and a mixer can each hold the ones they use; the last one to go shuts SDL down, which
// closes the connection to the display and lets the GL driver stop its threads before the process ends.

#include <SDL.h>

namespace lp {

class SdlSubsystems {
public:
  explicit SdlSubsystems(Uint32 flags) {
    if (SDL_InitSubSystem(flags) == 0) m_flags = flags;
  }
  ~SdlSubsystems() {
    if (m_flags == 0) return;
    SDL_QuitSubSystem(m_flags);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  SdlSubsystems(const SdlSubsystems&) = delete;
  SdlSubsystems& operator=(const SdlSubsystems&) = delete;

  /// False when SDL could not start them; SDL_GetError says why.
  [[nodiscard]] bool started() const { return m_flags != 0; }

private:
  Uint32 m_flags = 0;
};

} // namespace lp
