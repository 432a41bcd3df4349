#include "platform/sdl/GameWindow.h"

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdl/SdlImageSource.h"
#include "platform/sdl/SdlMixer.h"
#include "platform/sdl/SdlSubsystems.h"
#include "platform/sdl/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace lp {

namespace {

enum PauseReason { kHidden = 1, kUnfocused = 2 };

double seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// The engine's key names are SDL's, in lower case: "a", "space", "left shift", "escape", "return".
std::string keyName(SDL_Keycode key) {
  if (key == SDLK_AC_BACK) return "escape"; // a phone's back button
  std::string s = SDL_GetKeyName(key);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::map<SDL_JoystickID, SDL_GameController*>& controllers() {
  static std::map<SDL_JoystickID, SDL_GameController*> open;
  return open;
}

std::optional<PadButton> padButtonOf(Uint8 b) {
  switch (b) {
  case SDL_CONTROLLER_BUTTON_A:
    return PadButton::South;
  case SDL_CONTROLLER_BUTTON_B:
    return PadButton::East;
  case SDL_CONTROLLER_BUTTON_X:
    return PadButton::West;
  case SDL_CONTROLLER_BUTTON_Y:
    return PadButton::North;
  case SDL_CONTROLLER_BUTTON_BACK:
    return PadButton::Back;
  case SDL_CONTROLLER_BUTTON_START:
    return PadButton::Start;
  case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    return PadButton::LeftShoulder;
  case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
    return PadButton::RightShoulder;
  case SDL_CONTROLLER_BUTTON_LEFTSTICK:
    return PadButton::LeftStick;
  case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
    return PadButton::RightStick;
  case SDL_CONTROLLER_BUTTON_DPAD_UP:
    return PadButton::DpadUp;
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    return PadButton::DpadDown;
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    return PadButton::DpadLeft;
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    return PadButton::DpadRight;
  default:
    return std::nullopt;
  }
}

std::optional<PadAxis> padAxisOf(Uint8 a) {
  switch (a) {
  case SDL_CONTROLLER_AXIS_LEFTX:
    return PadAxis::LeftX;
  case SDL_CONTROLLER_AXIS_LEFTY:
    return PadAxis::LeftY;
  case SDL_CONTROLLER_AXIS_RIGHTX:
    return PadAxis::RightX;
  case SDL_CONTROLLER_AXIS_RIGHTY:
    return PadAxis::RightY;
  case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    return PadAxis::TriggerLeft;
  case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
    return PadAxis::TriggerRight;
  default:
    return std::nullopt;
  }
}

} // namespace

GameWindow::GameWindow(World& world, const GameWindowConfig& config) : m_world(world), m_config(config) {}

std::unique_ptr<GameWindow> GameWindow::open(World& world, const GameWindowConfig& config,
                                             std::string& error) {
  // Touches stay touches and the mouse stays the mouse: WindowInput decides how each reaches the game.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  auto g = std::unique_ptr<GameWindow>(new GameWindow(world, config));
  g->m_sdl = std::make_unique<SdlSubsystems>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!g->m_sdl->started()) {
    error = std::string("SDL: ") + SDL_GetError();
    return nullptr;
  }
  // Without game controllers the game still plays on touch, mouse and keys.
  g->m_controllerSupport = std::make_unique<SdlSubsystems>(SDL_INIT_GAMECONTROLLER);
  g->m_images = std::make_unique<SdlImageSource>();
  g->m_window = Window::open(config.window, error);
  if (!g->m_window) return nullptr;
  RendererOptions ro = config.renderer;
  ro.gles = g->m_window->gles();
  g->m_renderer = Renderer::create(&Window::procAddress, *g->m_images, ro, error);
  if (!g->m_renderer) return nullptr;
  log("window: " + g->m_renderer->deviceName());
  g->m_input = std::make_unique<WindowInput>(world);
  g->m_input->setKeyboardPanel(&g->m_renderer->keyboardPanel());

  if (config.sound) {
    if (Audio* audio = world.system<Audio>()) {
      std::string why;
      if (auto mixer = SdlMixer::open(why)) {
        g->m_mixer = mixer.get();
        audio->setMixer(std::move(mixer));
      } else {
        logWarning("sound: " + why + "; playing silently");
      }
    }
  }
  g->openControllers();
  // Most desktops have no accelerometer; steering by tilt then simply reads straight.
  g->m_sensorSupport = std::make_unique<SdlSubsystems>(SDL_INIT_SENSOR);
  if (g->m_sensorSupport->started()) g->openAccelerometer();
  SDL_StartTextInput();
  glm::ivec2 s = g->m_window->screenSize();
  if (config.feedInput) g->m_input->setScreenSize(Vec2(s));
  g->m_lastScreen = s;
  g->m_lastCounter = SDL_GetPerformanceCounter();
  g->m_nextFrameAt = seconds();
  return g;
}

GameWindow::~GameWindow() {
  // The world outlives the window: give it back a silent output while SDL_mixer is still open.
  if (m_mixer)
    if (Audio* audio = m_world.system<Audio>()) audio->setMixer(std::make_unique<RecordingMixer>());
  for (auto& [id, c] : controllers()) SDL_GameControllerClose(c);
  controllers().clear();
  if (m_accelerometer) SDL_SensorClose(static_cast<SDL_Sensor*>(m_accelerometer));
  if (m_window) m_window->makeCurrent(); // the renderer frees its GL objects in its own context
  m_renderer.reset();
  m_window.reset();
}

void GameWindow::openControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i))
      controllers()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
  }
}

void GameWindow::openAccelerometer() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* s = SDL_SensorOpen(i)) {
      m_accelerometer = s;
      m_accelerometerId = static_cast<int>(SDL_SensorGetInstanceID(s));
      log(std::string("window: tilt steering reads ") +
          (SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "a sensor"));
      return;
    }
  }
}

namespace {

ScreenTurn screenTurnOf(SDL_Window* window) {
  switch (SDL_GetDisplayOrientation(std::max(0, SDL_GetWindowDisplayIndex(window)))) {
  case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
    return ScreenTurn::LandscapeFlipped;
  case SDL_ORIENTATION_PORTRAIT:
    return ScreenTurn::Portrait;
  case SDL_ORIENTATION_PORTRAIT_FLIPPED:
    return ScreenTurn::PortraitFlipped;
  default:
    // The game plays in landscape; a display that does not say is taken as turned the usual way.
    return ScreenTurn::Landscape;
  }
}

} // namespace

bool GameWindow::paused() const { return m_pauseReasons != 0; }

void GameWindow::setPaused(int reason, bool on) {
  bool was = paused();
  m_pauseReasons = on ? (m_pauseReasons | reason) : (m_pauseReasons & ~reason);
  if (was == paused()) return;
  applyPointerLock();
  if (m_mixer) m_mixer->pauseOutput(paused());
  // The clock restarts from now, so the frame after a pause is not one huge step.
  m_lastCounter = SDL_GetPerformanceCounter();
}

// A game that goes out of sight may never come back (a phone closes it, the player forgets it), so what it
// has not saved yet is saved now.
void GameWindow::visibilityChanged(bool visible) {
  if (!visible) m_world.prefs().flush();
  setPaused(kHidden, !visible);
}

void GameWindow::focusChanged(bool focused) {
  if (Input* in = Input::of(m_world))
    in->tell(InputEvent::of(focused ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost));
  if (!focused) {
    m_input->releaseAll(); // the releases of held keys and fingers will not reach us
    m_world.prefs().flush();
  }
  setPaused(kUnfocused, !focused && m_config.pauseOnFocusLoss);
  m_pointerLock.setFocused(focused);
  applyPointerLock();
}

void GameWindow::applyPointerLock() {
#ifdef __EMSCRIPTEN__
  // A page takes the pointer only on a click and gives it back on its own Escape, out of our sight: the
  // browser build keeps the pointer free.
  const TouchInput* touch = nullptr;
#else
  // A replay's pointer is the recording's; the player's own stays free.
  const TouchInput* touch = m_config.feedInput ? TouchInput::of(m_world) : nullptr;
#endif
  m_pointerLock.request(touch && touch->pointerLocked(), touch && touch->pointerHidden());
  m_pointerLock.setPaused(paused());
  const bool lock = m_pointerLock.locked();
  if (!lock) m_lockRefused = false;
  if (lock != m_relativeMouse && !(lock && m_lockRefused)) {
    if (SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE) == 0) {
      m_relativeMouse = lock;
    } else if (lock) {
      // Asked once per request: the pointer then stays free and the look pad turns the view.
      m_lockRefused = true;
      logWarning(std::string("the window cannot hold the pointer: ") + SDL_GetError());
    }
  }
  // A pointer the system would not hold stays in sight.
  const bool hide = m_relativeMouse || (m_pointerLock.hidden() && !lock);
  if (hide != m_cursorHidden) {
    m_cursorHidden = hide;
    SDL_ShowCursor(m_cursorHidden ? SDL_DISABLE : SDL_ENABLE);
  }
}

void GameWindow::handleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(&e);
}

void GameWindow::handleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  if (!m_config.feedInput) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_SENSORUPDATE:
      return;
    default:
      break;
    }
  }
  auto toScreen = [&](float x, float y) { return m_window->toScreen({x, y}); };
  switch (e.type) {
  case SDL_QUIT:
    m_closed = true;
    m_world.prefs().flush();
    break;
  case SDL_APP_WILLENTERBACKGROUND:
  case SDL_APP_TERMINATING:
    // A phone may end a game in the background without another word.
    m_world.prefs().flush();
    break;
  case SDL_WINDOWEVENT:
    if (e.window.windowID != m_window->id()) break;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      visibilityChanged(false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      visibilityChanged(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focusChanged(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focusChanged(true);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      m_closed = true;
      m_world.prefs().flush();
      break;
    default:
      break;
    }
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    bool down = e.type == SDL_KEYDOWN;
    SDL_Keycode k = e.key.keysym.sym;
    bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
      if (down && !e.key.repeat) m_window->toggleFullscreen();
      break;
    }
    // While the game asks for the pointer, Escape lets go of it and takes it back.
    if (down && k == SDLK_ESCAPE && m_pointerLock.escape()) {
      applyPointerLock();
      break;
    }
    if (!e.key.repeat || !down) m_input->key(keyName(k), down);
    break;
  }
  case SDL_TEXTINPUT:
    m_input->text(e.text.text);
    break;
  case SDL_MOUSEMOTION:
    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
    if (m_relativeMouse) {
      // Window points to game pixels, as the pointer's own position is mapped.
      const Vec2 from = toScreen(0, 0);
      const Vec2 to = toScreen(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      m_input->mouseLook(to - from);
    } else {
      m_input->mouseMoved(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
    }
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    if (e.button.which == SDL_TOUCH_MOUSEID) break;

    int b = e.button.button == SDL_BUTTON_LEFT     ? 0
            : e.button.button == SDL_BUTTON_RIGHT  ? 1
            : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                   : -1;
    // A held pointer sits in the centre of the window.
    const glm::ivec2 centre = m_window->pointSize() / 2;
    const Vec2 at = m_relativeMouse
                        ? toScreen(static_cast<float>(centre.x), static_cast<float>(centre.y))
                        : toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    if (b >= 0) m_input->mouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, at);
    break;
  }
  case SDL_MOUSEWHEEL: {
    float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    m_input->wheel(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
    break;
  }
  case SDL_FINGERDOWN:
  case SDL_FINGERMOTION:
  case SDL_FINGERUP: {
    // Finger positions are fractions of the window.
    glm::ivec2 pts = m_window->pointSize();
    Vec2 p = toScreen(e.tfinger.x * static_cast<float>(pts.x), e.tfinger.y * static_cast<float>(pts.y));
    auto id = static_cast<int64_t>(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN)
      m_input->fingerDown(id, p);
    else if (e.type == SDL_FINGERMOTION)
      m_input->fingerMoved(id, p);
    else
      m_input->fingerUp(id, p);
    break;
  }
  case SDL_CONTROLLERDEVICEADDED:
    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
      controllers()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    break;
  case SDL_CONTROLLERDEVICEREMOVED:
    if (auto it = controllers().find(e.cdevice.which); it != controllers().end()) {
      SDL_GameControllerClose(it->second);
      controllers().erase(it);
      m_input->releaseAll();
    }
    break;
  case SDL_CONTROLLERAXISMOTION:
    if (auto a = padAxisOf(e.caxis.axis)) m_input->padAxis(*a, std::max(-1.0f, e.caxis.value / 32767.0f));
    break;
  case SDL_SENSORUPDATE:
    if (e.sensor.which == m_accelerometerId)
      m_input->accelerometer(Vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]),
                             screenTurnOf(SDL_GetWindowFromID(m_window->id())));
    break;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    if (auto b = padButtonOf(e.cbutton.button)) m_input->padButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
    break;
  default:
    break;
  }
}

bool GameWindow::frame(const FrameHook& hook) {
  handleEvents();
  if (m_closed || m_world.quitRequested()) return false;
  if (paused()) return true;
  // Woken early by an event: the frame cap's time has not come yet.
  if (seconds() < m_nextFrameAt - 0.0005) return true;

  uint64_t now = SDL_GetPerformanceCounter();
  double real = static_cast<double>(now - m_lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
  m_lastCounter = now;
  float dt = m_config.frameTime ? m_config.frameTime()
             : m_config.fixedDeltaTime > 0
                 ? m_config.fixedDeltaTime
                 : static_cast<float>(std::clamp(real, 0.0, static_cast<double>(m_config.maxDeltaTime)));

  glm::ivec2 screen = m_window->screenSize();
  if (screen != m_lastScreen) {
    if (m_config.feedInput) m_input->setScreenSize(Vec2(screen));
    m_lastScreen = screen;
  }
  if (hook && !hook(m_world)) return false;
  if (m_config.feedInput) m_input->beforeFrame();
  m_world.frame(dt);
  ++m_framesRun;
  applyPointerLock();

  // A scene that has just arrived is drawn from its first started frame on; until then the window keeps
  // showing the last picture (when it has one).
  const bool drawnFrame =
      m_config.drawEvery <= 1 || m_framesRun % static_cast<uint64_t>(m_config.drawEvery) == 0;
  if ((!m_world.sceneSwitchedThisFrame() && drawnFrame) || !m_drawnOnce) {
    m_drawnOnce = true;
    m_window->makeCurrent();
    // A replay keeps the recorded screen: its picture is drawn at that size and scaled into the window.
    const glm::ivec2 drawn = m_config.feedInput ? screen : glm::ivec2(Input::screenSizeOf(m_world));
    m_renderer->drawFrame(m_world, drawn);
    m_renderer->present(m_window->letterbox(), m_window->drawableSize());
    m_window->swap();
  }

  int cap = m_world.time().targetFrameRate;
  double t = seconds();
  if (cap > 0) {
    double period = 1.0 / cap;
    // Keep a steady rhythm, but never try to catch up on frames lost to a slow one.
    m_nextFrameAt = std::max(m_nextFrameAt + period, t);
  } else {
    m_nextFrameAt = t;
  }
  return !m_world.quitRequested();
}

void GameWindow::waitForNextFrame() {
  if (paused()) {
    SDL_WaitEventTimeout(nullptr, 100);
    return;
  }
  double wait = m_nextFrameAt - seconds();
  if (wait > 0.0005) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
}

bool GameWindow::saveScreenshot(const std::string& pngPath) {
  m_window->makeCurrent();
  return m_renderer->saveScreenshot(pngPath);
}

} // namespace lp
