#pragma once
// The game in a window: one World drawn by the Renderer into a Window, fed by the window's events, heard
// through SDL_mixer. The program calls frame() once per frame from its own loop (or a browser's
// animation callback); nothing here loops by itself.
//
// The world's clock stops while the window is minimised or hidden, and, unless turned off, while it has
// lost the focus: no frames run and the sound holds. F11 (or Alt+Enter) toggles fullscreen. The pointer is
// held (hidden, its movement turning the view) while the game asks for it and the player is in the game.

#include "platform/render/Renderer.h"
#include "platform/sdl/PointerLock.h"
#include "platform/sdl/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lp {

class World;
class SdlImageSource;
class SdlMixer;
class SdlSubsystems;
class WindowInput;

struct GameWindowConfig {
  WindowConfig window;
  RendererOptions renderer;
  bool pauseOnFocusLoss = true;
  bool sound = true;
  /// > 0: every frame advances the world by exactly this (scripts, recordings); else by real time.
  float fixedDeltaTime = 0;
  /// Real-time frames never advance the world by more than this (after a stall or a breakpoint).
  float maxDeltaTime = 0.1f;
  /// When set, each frame advances the world by what it returns (a replay's recorded frame times).
  std::function<float()> frameTime;
  /// Off for a replay: the player's keys, pointer, fingers, pads and window size do not reach the world,
  /// which gets its input and screen from the recording.
  bool feedInput = true;
  /// > 1: only every Nth world frame is drawn, so a script plays fast where drawing is slow (a browser
  /// without a GPU); the caller runs N frames per picture.
  int drawEvery = 1;
};

class GameWindow {
public:
  /// Runs before each world frame; returning false ends the run (the automation script finished).
  using FrameHook = std::function<bool(World&)>;

  /// Opens the window, the renderer and the sound output for `world`; nullptr with `error` on failure.
  /// A missing audio device is not a failure: the world keeps its silent mixer.
  [[nodiscard]] static std::unique_ptr<GameWindow> open(World& world, const GameWindowConfig& config,
                                                        std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Handles the pending events, then (unless paused) runs `hook`, one world frame, and draws it. False
  /// once the window was closed, the game asked to quit or the hook said stop.
  bool frame(const FrameHook& hook = {});
  /// Waits until the next frame is due: for the frame cap (world.time().targetFrameRate), or while
  /// paused until something happens. Returns early when an event arrives.
  void waitForNextFrame();

  /// Writes the last drawn frame to a PNG file; false if nothing was drawn or the file cannot be written.
  bool saveScreenshot(const std::string& pngPath);

  [[nodiscard]] bool paused() const;
  /// What the window reports about itself; the event loop calls these (and tests may).
  void visibilityChanged(bool visible);
  void focusChanged(bool focused);
  /// World frames run so far.
  [[nodiscard]] uint64_t framesRun() const { return m_framesRun; }
  [[nodiscard]] Window& window() { return *m_window; }
  [[nodiscard]] Renderer& renderer() { return *m_renderer; }
  [[nodiscard]] WindowInput& input() { return *m_input; }
  /// The sound output, or nullptr when there is no audio device.
  [[nodiscard]] SdlMixer* mixer() const { return m_mixer; }

private:
  GameWindow(World& world, const GameWindowConfig& config);
  void handleEvents();
  void handleEvent(const void* sdlEvent);
  void setPaused(int reason, bool on);
  void openControllers();
  /// Gives the pointer to the game or back to the player, as the game asks and the window allows.
  void applyPointerLock();
  void openAccelerometer();

  World& m_world;
  GameWindowConfig m_config;
  // SDL itself comes first and goes last.
  std::unique_ptr<SdlSubsystems> m_sdl;
  std::unique_ptr<SdlSubsystems> m_controllerSupport;
  std::unique_ptr<SdlSubsystems> m_sensorSupport;
  void* m_accelerometer = nullptr; // SDL_Sensor, the device's first accelerometer
  int m_accelerometerId = -1;
  std::unique_ptr<SdlImageSource> m_images;
  std::unique_ptr<Window> m_window;
  std::unique_ptr<Renderer> m_renderer;
  std::unique_ptr<WindowInput> m_input;
  SdlMixer* m_mixer = nullptr; // owned by the world's Audio system
  uint64_t m_lastCounter = 0;
  double m_nextFrameAt = 0; // seconds on the performance counter
  uint64_t m_framesRun = 0;
  int m_pauseReasons = 0; // bits: minimised or hidden, focus lost
  bool m_closed = false;
  bool m_drawnOnce = false;
  glm::ivec2 m_lastScreen{0, 0};
  PointerLock m_pointerLock;
  bool m_relativeMouse = false;
  bool m_cursorHidden = false;
  bool m_lockRefused = false; // the system would not hold the pointer for the current request
};

} // namespace lp
