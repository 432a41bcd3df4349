/*
 * Works out the on-screen keyboard's keys from the screen size, the keyboard's layout and the
 * panel's page and shift, and turns finger movements into key presses. No key list is stored: keys
 * builds it afresh for each hit test, so a key index means something only for the same page,
 * layout and screen size. pointerDown claims a finger and clears the page and shift when another
 * keyboard has opened, pointerMoved updates the highlighted key, and pointerUp tells the recorder
 * and then presses. Text goes straight to the ScreenKeyboard; the panel itself keeps only the
 * page, the shift and the finger.
 */
#include "platform/render/KeyboardPanel.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

#include <cctype>

namespace lp {

namespace {

using Action = KeyCap::Action;

// A row of keys: each entry is a key with its width in key units.
struct RowKey {
  std::string label, text;
  Action action;
  float width;
};

RowKey typed(std::string s) { return {s, s, Action::Type, 1}; }

std::vector<RowKey> charRow(const std::string& chars) {
  std::vector<RowKey> row;
  // Makes one key per byte, so the characters passed in must be ASCII.
  for (char c : chars) row.push_back(typed(std::string(1, c)));
  return row;
}

std::string upper(std::string s) {
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Lays rows out across `area`, each row centred, with keys of one unit width sized to the widest row.
void placeRows(const std::vector<std::vector<RowKey>>& rows, Rect area, float gap, std::vector<KeyCap>& out) {
  float units = 0;
  for (const auto& row : rows) {
    float u = 0;
    for (const RowKey& k : row) u += k.width;
    units = std::max(units, u);
  }
  // With an area 1010 wide, a gap of 10 and a widest row of 10 units, a unit is 100 and a plain
  // key is drawn 90 wide. A row of nine keys then starts 55 in from the left.
  float unit = (area.width - gap) / units;
  float rowHeight = area.height / static_cast<float>(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    float width = 0;
    for (const RowKey& k : rows[r]) width += k.width * unit;
    float x = area.x + (area.width - width) / 2;
    float y = area.y + rowHeight * static_cast<float>(r);
    for (const RowKey& k : rows[r]) {
      KeyCap cap{
          k.label, k.text, k.action, {x + gap / 2, y + gap / 2, k.width * unit - gap, rowHeight - gap}};
      out.push_back(std::move(cap));
      x += k.width * unit;
    }
  }
}

} // namespace

std::shared_ptr<ScreenKeyboard> KeyboardPanel::openKeyboard(const World& world) {
  const EventSystem* es = EventSystem::of(world);
  std::shared_ptr<ScreenKeyboard> kb = es ? es->keyboard() : nullptr;
  return kb && kb->visible() ? kb : nullptr;
}

Rect KeyboardPanel::panelRect(Vec2 screen) {
  float h = screen.y * 0.46f;
  return {0, screen.y - h, screen.x, h};
}

Rect KeyboardPanel::previewRect(Vec2 screen) {
  Rect p = panelRect(screen);
  return {p.x, p.y, p.width, screen.y * 0.085f};
}

std::vector<KeyCap> KeyboardPanel::keys(const ScreenKeyboard& kb, Vec2 screen) const {
  std::vector<KeyCap> out;
  Rect panel = panelRect(screen), preview = previewRect(screen);
  float gap = screen.y * 0.012f;
  // The preview strip's own key: hide the keyboard, keeping nothing typed since it opened.
  float hide = preview.height;
  out.push_back({"\xE2\x9C\x95",
                 "",
                 Action::Hide,
                 {preview.x + preview.width - hide, preview.y, hide, preview.height}});

  // On a screen 1000 high the panel starts at 540 and the strip takes 85, so the keys run from 631
  // to 994.
  Rect area{panel.x + gap, preview.y + preview.height + gap / 2, panel.width - 2 * gap,
            panel.height - preview.height - gap};
  KeyboardLayout layout = kb.layout();
  if (layout == KeyboardLayout::Numeric || layout == KeyboardLayout::Decimal ||
      layout == KeyboardLayout::Pin) {
    // A number pad in the middle third, with a tall done key at its right.
    float padWidth = std::min(area.width, screen.y * 0.9f);
    Rect pad{area.x + (area.width - padWidth) / 2, area.y, padWidth * 0.78f, area.height};
    // The pin pad has no extra key; the empty label marks that for the two checks below.
    RowKey extra = layout == KeyboardLayout::Numeric   ? typed("-")
                   : layout == KeyboardLayout::Decimal ? typed(".")
                                                       : RowKey{"", "", Action::Type, 1};
    std::vector<std::vector<RowKey>> rows{charRow("123"),
                                          charRow("456"),
                                          charRow("789"),
                                          {extra, typed("0"), {"\xE2\x8C\xAB", "", Action::Backspace, 1}}};
    if (extra.label.empty()) rows[3].erase(rows[3].begin());
    // The hide key is already in the list, so the pad's keys start at this index: nine digits
    // first, then 0 at before + 9 and backspace at before + 10.
    size_t before = out.size();
    placeRows(rows, pad, gap, out);
    // The pin pad's bottom row has two keys; keep them under the columns they belong to.
    if (extra.label.empty()) {
      float col = pad.width / 3;
      out[before + 9].rect.x = pad.x + col + gap / 2;
      out[before + 10].rect.x = pad.x + 2 * col + gap / 2;
    }
    Rect done{pad.x + pad.width + gap / 2, pad.y + gap / 2, padWidth * 0.22f - gap, pad.height - gap};
    out.push_back({"Done", "", Action::Done, done});
    return out;
  }

  std::vector<std::vector<RowKey>> rows;
  RowKey backspace{"\xE2\x8C\xAB", "", Action::Backspace, 1.5f};
  if (!m_symbols) {
    rows = {charRow("1234567890"), charRow("qwertyuiop"), charRow("asdfghjkl"), {}, {}};
    rows[3].push_back({"\xE2\x87\xA7", "", Action::Shift, 1.5f});
    for (RowKey k : charRow("zxcvbnm")) rows[3].push_back(k);
    rows[3].push_back(backspace);
    // The digit row is left out, and testing the action spares the shift and backspace keys. Label
    // and text change together, so a key types what it shows.
    if (m_shift)
      for (size_t r = 1; r < 4; ++r)
        for (RowKey& k : rows[r])
          if (k.action == Action::Type) k.label = k.text = upper(k.text);
    rows[4].push_back({"?123", "", Action::Symbols, 1.5f});
  } else {
    rows = {charRow("1234567890"), charRow("-/:;()$&@\""), charRow(".,?!'#%*+="), charRow("_<>[]{}~"), {}};
    rows[3].push_back(backspace);
    rows[4].push_back({"ABC", "", Action::Letters, 1.5f});
  }
  if (layout == KeyboardLayout::Email) rows[4].push_back(typed("@"));
  // Space gives up one unit to the @ key, so the bottom row stays 9.5 units wide in both cases.
  rows[4].push_back({"space", " ", Action::Space, layout == KeyboardLayout::Email ? 4.0f : 5.0f});
  rows[4].push_back(typed("."));
  rows[4].push_back({"Done", "", Action::Done, 2.0f});
  placeRows(rows, area, gap, out);
  return out;
}

void KeyboardPanel::follow(const std::shared_ptr<ScreenKeyboard>& kb) {
  // The weak pointer does not keep a closed keyboard alive; once it has expired, lock gives null
  // and the state below is reset.
  if (m_for.lock() == kb) return;
  m_for = kb;
  m_shift = false;
  m_symbols = false;
  m_pressed = -1;
  m_pointer = kNone;
}

int KeyboardPanel::keyAt(const ScreenKeyboard& kb, Vec2 p, Vec2 screen) const {
  std::vector<KeyCap> caps = keys(kb, screen);
  for (size_t i = 0; i < caps.size(); ++i)
    if (caps[i].rect.contains(p)) return static_cast<int>(i);
  return -1;
}

bool KeyboardPanel::pointerDown(World& world, int pointer, Vec2 p, Vec2 screen) {
  std::shared_ptr<ScreenKeyboard> kb = openKeyboard(world);
  if (!kb || !panelRect(screen).contains(p)) return false;
  // Must come before the next two lines: it may clear the finger and the pressed key, and keyAt
  // depends on the page it resets.
  follow(kb);
  m_pointer = pointer;
  m_pressed = keyAt(*kb, p, screen);
  // A finger in a gap between keys is taken too, with no key pressed, so it does not reach the
  // game.
  return true;
}

bool KeyboardPanel::pointerMoved(World& world, int pointer, Vec2 p, Vec2 screen) {
  if (pointer != m_pointer) return false;
  std::shared_ptr<ScreenKeyboard> kb = openKeyboard(world);
  // Sliding onto another key moves the press there, as phone keyboards do.
  m_pressed = kb ? keyAt(*kb, p, screen) : -1;
  return true;
}

bool KeyboardPanel::pointerUp(World& world, int pointer, Vec2 p, Vec2 screen) {
  if (pointer != m_pointer) return false;
  m_pointer = kNone;
  std::shared_ptr<ScreenKeyboard> kb = openKeyboard(world);
  int key = kb ? keyAt(*kb, p, screen) : -1;
  m_pressed = -1;
  // The key under the lifted finger counts, not the one first touched; lifting off the keys
  // presses nothing.
  if (!kb || key < 0) return true;
  // Copied, because the list is a temporary that is gone after this line.
  const KeyCap cap = keys(*kb, screen)[static_cast<size_t>(key)];
  // Told before the press, which may submit or cancel the keyboard.
  tellRecorder(world, cap);
  press(*kb, cap);
  return true;
}

// What the key does to the open keyboard, told to the Input system's listener: a recorded session replays it
// without a drawn keyboard. Shift and page keys change only the panel, so they are not told.
void KeyboardPanel::tellRecorder(World& world, const KeyCap& key) {
  Input* in = Input::of(world);
  if (!in || !in->listener()) return;
  InputEvent e;
  switch (key.action) {
  case Action::Type:
    // The same test as in press, so a key that types nothing is not recorded either.
    if (key.text.empty()) return;
    e.kind = InputEvent::Kind::KeyboardType;
    e.name = key.text;
    break;
  case Action::Space:
    e.kind = InputEvent::Kind::KeyboardType;
    e.name = " ";
    break;
  case Action::Backspace:
    e.kind = InputEvent::Kind::KeyboardBackspace;
    break;
  case Action::Done:
    e.kind = InputEvent::Kind::KeyboardSubmit;
    break;
  case Action::Hide:
    e.kind = InputEvent::Kind::KeyboardCancel;
    break;
  case Action::Shift:
  case Action::Symbols:
  case Action::Letters:
    return;
  }
  in->tell(e);
}

void KeyboardPanel::press(ScreenKeyboard& kb, const KeyCap& key) {
  switch (key.action) {
  case Action::Type:
    if (key.text.empty()) return;
    kb.type(key.text);
    // Space, backspace and the page keys leave shift as it is.
    m_shift = false; // one capital, like a phone's shift
    break;
  case Action::Space:
    kb.type(" ");
    break;
  case Action::Backspace:
    kb.backspace();
    break;
  case Action::Shift:
    m_shift = !m_shift;
    break;
  case Action::Symbols:
    m_symbols = true;
    break;
  case Action::Letters:
    m_symbols = false;
    break;
  case Action::Done:
    kb.submit();
    break;
  case Action::Hide:
    kb.cancel();
    break;
  }
}

} // namespace lp
