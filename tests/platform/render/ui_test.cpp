// UI drawing: images, buttons with their tints, colour-tagged text, emoji pictures, fills and the screen
// fader, read back from a real frame. The canvas is the game's 1920 x 1080 reference on a 640 x 360
// frame, so every canvas unit is a third of a pixel.
#ifndef LP_NO_WINDOW
#include "RenderTestKit.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/KeyboardPanel.h"
#include "platform/services/ScreenFader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

using namespace lp;
using namespace lp::testing;

namespace {

constexpr IVec2 kSize{640, 360};
constexpr Color kBackdrop{0.1f, 0.1f, 0.3f, 1};

class UiScreen {
public:
  UiScreen() {
    installUi(world);
    Input::of(world)->setScreenSize(Vec2(kSize));
    canvas = world.createObject("Canvas");
    canvas->addBehaviour<Canvas>();
    image(canvas, "Backdrop", {0, 0}, {1920, 1080}, kBackdrop);
  }

  SceneObject* panel(SceneObject* parent, const char* name, Vec2 centre, Vec2 size) {
    SceneObject* o = world.createObject(name, parent);
    auto* r = o->addBehaviour<RectTransform>();
    r->setSizeDelta(size);
    r->setAnchoredPosition(centre);
    return o;
  }
  Image* image(SceneObject* parent, const char* name, Vec2 centre, Vec2 size, Color c) {
    Image* img = panel(parent, name, centre, size)->addBehaviour<Image>();
    img->color = c;
    return img;
  }
  Text* text(SceneObject* parent, const char* name, Vec2 centre, Vec2 size, const std::string& s,
             int fontSize) {
    Text* t = panel(parent, name, centre, size)->addBehaviour<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->alignment = TextAlign::MiddleCenter;
    return t;
  }
  /// Screen pixel of a canvas point given from the centre, y up.
  static Vec2 at(Vec2 canvasPoint) { return Vec2(320, 180) + Vec2(canvasPoint.x, -canvasPoint.y) / 3.0f; }

  PixelImage draw(Display* d) {
    world.frame(1.0f / 60.0f);
    return d->draw(world, kSize);
  }

  World world;
  SceneObject* canvas = nullptr;
};

// Pixels near `c` inside a canvas rectangle given by centre and size.
int countIn(const PixelImage& img, Vec2 centre, Vec2 size, Rgb c, float tolerance) {
  Vec2 lo = UiScreen::at(centre + Vec2(-size.x, size.y) / 2.0f),
       hi = UiScreen::at(centre + Vec2(size.x, -size.y) / 2.0f);
  int n = 0;
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
      if (colourDistance(pixel(img, x, y), c) <= tolerance) ++n;
  return n;
}

} // namespace

TEST(Ui, imagesAndColourTaggedTextDrawInTheirColours) {
  LP_REQUIRE_DISPLAY(display);
  UiScreen s;
  s.image(s.canvas, "Red", {-600, 250}, {300, 200}, {1, 0, 0, 1});
  s.image(s.canvas, "Faded", {-600, -250}, {300, 200}, {1, 1, 1, 0.5f});
  s.text(s.canvas, "Label", {350, 0}, {1100, 300}, "<color=#00ff00>GREEN</color> WHITE", 120);
  PixelImage img = s.draw(display);
  display->keep(img, "ui_text.png");
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({-600, 250})), {255, 0, 0}), 3);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({0, 400})), toRgb(kBackdrop)), 3);
  Rgb half = pixel(img, UiScreen::at({-600, -250}));
  EXPECT_NEAR(half.r, (255 + 26) / 2, 4); // white at half alpha over the backdrop
  int green = countIn(img, {350, 0}, {1100, 300}, {0, 255, 0}, 40);
  int white = countIn(img, {350, 0}, {1100, 300}, {255, 255, 255}, 40);
  EXPECT_GT(green, 150);
  EXPECT_GT(white, 150);
  // The tagged word comes first: its green sits in the left half of the label.
  EXPECT_GT(countIn(img, {75, 0}, {550, 300}, {0, 255, 0}, 40), green * 9 / 10);
}

TEST(Ui, aButtonShowsItsPressedAndDisabledTints) {
  LP_REQUIRE_DISPLAY(display);
  UiScreen s;
  Image* face = s.image(s.canvas, "OK", {0, -200}, {600, 200}, {1, 1, 1, 1});
  auto* button = face->object().addBehaviour<Button>();
  s.text(&face->object(), "Label", {0, 0}, {200, 150}, "OK", 60)->color = {0, 0, 0, 1};
  Vec2 spot = UiScreen::at({-220, -200}); // on the face, clear of the label
  EXPECT_LT(colourDistance(pixel(s.draw(display), spot), {255, 255, 255}), 3);

  Input::of(s.world)->touchDown(0, UiScreen::at({0, -200}));
  PixelImage pressed = s.draw(display);
  ASSERT_TRUE(button->isPressed());
  EXPECT_LT(colourDistance(pixel(pressed, spot), toRgb(button->pressedColor)), 3);

  Input::of(s.world)->touchUp(0, UiScreen::at({0, -200}));
  EXPECT_LT(colourDistance(pixel(s.draw(display), spot), {255, 255, 255}), 3);

  button->setInteractable(false);
  Rgb off = pixel(s.draw(display), spot);
  EXPECT_NEAR(off.r, static_cast<int>(0.78f * 255 * 0.5f + 0.1f * 255 * 0.5f), 4);
}

TEST(Ui, emojiSpritesDrawAsColourPictures) {
  LP_REQUIRE_DISPLAY(display);
  UiScreen s;
  Image* apple = s.image(s.canvas, "Apple", {-400, 0}, {400, 400}, {1, 1, 1, 1});
  apple->sprite = "emoji:🍎";
  Image* whale = s.image(s.canvas, "Whale", {400, 0}, {400, 400}, {1, 1, 1, 1});
  whale->sprite = "emoji:🐳";
  PixelImage img = s.draw(display);
  auto reddish = [&](Vec2 c) {
    int n = 0;
    for (int dy = -50; dy < 50; ++dy)
      for (int dx = -50; dx < 50; ++dx) {
        Rgb p = pixel(img, UiScreen::at(c) + Vec2(dx, dy));
        if (p.r > 180 && p.g < 120 && p.b < 120) ++n;
      }
    return n;
  };
  auto bluish = [&](Vec2 c) {
    int n = 0;
    for (int dy = -50; dy < 50; ++dy)
      for (int dx = -50; dx < 50; ++dx) {
        Rgb p = pixel(img, UiScreen::at(c) + Vec2(dx, dy));
        if (p.b > 150 && p.r < 150) ++n;
      }
    return n;
  };
  EXPECT_GT(reddish({-400, 0}), 2000);
  EXPECT_LT(bluish({-400, 0}), 200);
  EXPECT_GT(bluish({400, 0}), 2000);
  EXPECT_LT(reddish({400, 0}), 200);
}

TEST(Ui, filledImagesShowOnlyTheirFilledPart) {
  LP_REQUIRE_DISPLAY(display);
  UiScreen s;
  Image* bar = s.image(s.canvas, "Bar", {-450, 0}, {600, 300}, {1, 1, 0, 1});
  bar->imageType = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->setFillAmount(0.5f);
  Image* dial = s.image(s.canvas, "Dial", {450, 0}, {600, 600}, {0, 1, 1, 1});
  dial->imageType = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillOrigin = 0; // from the bottom, clockwise: the quarter reaches the left side
  dial->setFillAmount(0.25f);
  PixelImage img = s.draw(display);
  Rgb backdrop = toRgb(kBackdrop);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({-600, 0})), {255, 255, 0}), 3);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({-300, 0})), backdrop), 3);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({450 - 150, -150})), {0, 255, 255}), 3);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({450 + 150, -150})), backdrop), 3);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({450 - 150, 150})), backdrop), 3);

  bar->fillOrigin = 1; // from the right
  dial->setFillAmount(0);
  img = s.draw(display);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({-600, 0})), backdrop), 3);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({-300, 0})), {255, 255, 0}), 3);
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({450 - 150, -150})), backdrop), 3);
}

TEST(Ui, aRoundedBarKeepsItsCornersWhileItFills) {
  LP_REQUIRE_DISPLAY(display);
  UiScreen s;
  // A long, thin bar as the workout shows it: 1200 x 96 canvas units, filled a half from the left.
  Image* bar = s.image(s.canvas, "Bar", {0, 0}, {1200, 96}, {0, 1, 0, 1});
  bar->sprite = "ui:rounded";
  bar->imageType = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->setFillAmount(0.5f);
  PixelImage img = s.draw(display);
  const Rgb green{0, 255, 0};
  // Its first 120 units are solid but for small corners (a stretched sprite would round them away
  // over a tenth of the bar's length) ...
  const float start = countIn(img, {-540, 0}, {120, 96}, green, 40);
  EXPECT_GT(start / (40.0f * 32.0f), 0.9f);
  EXPECT_GT(colourDistance(pixel(img, UiScreen::at({-599, 47})), green), 100) << "yet the very corner is cut";
  // ... and it ends where the fill does.
  EXPECT_GT(countIn(img, {-60, 0}, {100, 60}, green, 40), 500);
  EXPECT_EQ(countIn(img, {60, 0}, {100, 60}, green, 40), 0);
}

TEST(Ui, theScreenFaderCoversEveryCanvas) {
  LP_REQUIRE_DISPLAY(display);
  UiScreen s;
  s.image(s.canvas, "White", {0, 0}, {800, 800}, {1, 1, 1, 1});
  ScreenFader& fader = ScreenFader::findOrCreate(s.world);
  fader.color = {0, 0, 0, 1};
  fader.setAlpha(1);
  PixelImage img = s.draw(display);
  EXPECT_EQ(countNear(img, {0, 0, 0}, 1), kSize.x * kSize.y);
  fader.setAlpha(0.5f);
  img = s.draw(display);
  EXPECT_NEAR(pixel(img, UiScreen::at({0, 0})).r, 128, 3);
}

TEST(Ui, aFocusedFieldBlinksItsCaretAndTheKeyboardCoversTheBottomOfTheScreen) {
  LP_REQUIRE_DISPLAY(display);
  UiScreen s;
  Image* box = s.image(s.canvas, "Field", {0, 300}, {900, 140}, {1, 1, 1, 1});
  auto* field = box->object().addBehaviour<InputField>();
  Text* shown = s.text(&box->object(), "Text", {0, 0}, {860, 120}, "", 70);
  shown->color = {0, 0, 0, 1};
  shown->alignment = TextAlign::MiddleLeft;
  field->textComponent = shown;
  PixelImage closed = s.draw(display);
  Rect panel = KeyboardPanel::panelRect(Vec2(kSize));
  Vec2 low(panel.x + 2, panel.y + panel.height - 2); // the panel's bottom edge, between keys
  EXPECT_LT(colourDistance(pixel(closed, low), toRgb(kBackdrop)), 3);

  field->activate();
  ASSERT_TRUE(field->isFocused());
  Input::of(s.world)->textInput("Hi");
  PixelImage a = s.draw(display);
  display->keep(a, "keyboard.png");
  EXPECT_EQ(field->text(), "Hi");
  EXPECT_GT(colourDistance(pixel(a, low), toRgb(kBackdrop)), 30); // the keyboard is up
  EXPECT_GT(countNear(a, {237, 240, 245}, 12), 3000);             // with its light keys

  // Half a second later the caret has blinked: the frames differ only inside the field.
  for (int i = 0; i < 29; ++i) s.world.frame(1.0f / 60.0f);
  PixelImage b = s.draw(display);
  Rect r = box->object().get<RectTransform>()->screenRect();
  Rect strip = KeyboardPanel::previewRect(Vec2(kSize));
  int inField = 0, elsewhere = 0;
  for (int y = 0; y < kSize.y; ++y)
    for (int x = 0; x < kSize.x; ++x) {
      if (colourDistance(pixel(a, x, y), pixel(b, x, y)) < 10) continue;
      Vec2 p(x + 0.5f, y + 0.5f);
      if (r.contains(p))
        ++inField;
      else if (!strip.contains(p))
        ++elsewhere; // the keyboard's own preview blinks too
    }
  EXPECT_GT(inField, 20);
  EXPECT_EQ(elsewhere, 0);

  KeyboardPanel::openKeyboard(s.world)->submit();
  PixelImage done = s.draw(display);
  EXPECT_LT(colourDistance(pixel(done, low), toRgb(kBackdrop)), 3);
}

TEST(Ui, aMaskCutsWhatItHoldsAtItsEdgesAndNothingBesideIt) {
  LP_REQUIRE_DISPLAY(display);
  UiScreen s;
  // A window above the middle on the left (pixels 120..320 across, 80..180 down), so a cut turned upside
  // down or left unmapped misses it; what it holds runs far past its edges.
  Image* window = s.image(s.canvas, "Window", {-300, 150}, {600, 300}, {0, 0, 0, 0});
  window->object().addBehaviour<RectMask>();
  s.image(&window->object(), "Content", {0, 0}, {1500, 1200}, {1, 0, 0, 1});
  // A label across the window's right edge, in another texture than the plain images.
  s.text(&window->object(), "Label", {300, 0}, {400, 200}, "WWWW", 120)->color = {1, 1, 1, 1};
  // Drawn after the cut ones and from the same texture as the content: it must come out whole.
  s.image(s.canvas, "Beside", {500, -300}, {300, 200}, {0, 1, 0, 1});
  PixelImage img = s.draw(display);
  display->keep(img, "ui_mask.png");

  const Rgb red{255, 0, 0}, backdrop = toRgb(kBackdrop);
  for (Vec2 inside : {Vec2(121, 81), Vec2(318, 178), Vec2(180, 130)})
    EXPECT_LT(colourDistance(pixel(img, inside), red), 3) << inside.x << ", " << inside.y;
  for (Vec2 outside : {Vec2(117, 130), Vec2(323, 130), Vec2(220, 77), Vec2(220, 183), Vec2(220, 260)})
    EXPECT_LT(colourDistance(pixel(img, outside), backdrop), 3) << outside.x << ", " << outside.y;
  EXPECT_GT(countIn(img, {-100, 150}, {180, 200}, {255, 255, 255}, 60), 50) << "the label inside the window";
  EXPECT_EQ(countIn(img, {110, 150}, {180, 200}, {255, 255, 255}, 60), 0) << "the label past its edge";
  EXPECT_LT(colourDistance(pixel(img, UiScreen::at({500, -300})), {0, 255, 0}), 3);
  EXPECT_EQ(countIn(img, {500, -300}, {290, 190}, backdrop, 10), 0) << "no part of it is cut";
}

#endif // LP_NO_WINDOW
