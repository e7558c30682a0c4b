#include "vcl/controls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
TControl* g_focused = nullptr;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
  // Owned components go first, last made first.
  while (!owned_.empty()) {
    TComponent* last = owned_.back();
    owned_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
  if (owner_ != nullptr) {
    auto& siblings = owner_->owned_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (g_focused == this) g_focused = nullptr;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : owned_) {
    if (c->Name() == name) return c;
    if (TComponent* below = c->FindComponent(name)) return below;
  }
  return nullptr;
}

TControlFont::TControlFont(TControl& control)
    : name(control, [](TLook& look) -> std::string& { return look.font.name; }),
      height(control, [](TLook& look) -> int& { return look.font.height; }),
      bold(control, [](TLook& look) -> bool& { return look.font.bold; }),
      color(control, [](TLook& look) -> TColor& { return look.font.color; }) {}

TControlFont& TControlFont::operator=(const TFont& font) {
  name = font.name;
  height = font.height;
  bold = font.bold;
  color = font.color;
  return *this;
}

TControlFont::operator TFont() const { return TFont{name, height, bold, color}; }

TControl::TControl(TComponent* owner)
    : TComponent(owner), Color(*this, [](TLook& look) -> TColor& { return look.color; }), Font(*this) {}

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

bool TControl::Focused() const { return g_focused == this; }
void TControl::SetFocus() { g_focused = this; }

bool TForm::Close() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return false;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return false;
  Visible = false;
  return true;
}

void TcxEditNum::SetValue(double value) {
  // The same value: NaN is NaN again, and the sign of a zero counts.
  const bool same = std::isnan(value) ? std::isnan(value_) : value == value_ && std::signbit(value) == std::signbit(value_);
  if (same) return;
  value_ = value;
  if (OnChange) OnChange(this);
}

namespace {

bool isDigitPlace(char m) { return m == '9' || m == '0' || m == '#'; }

bool fits(char m, char c) {
  if (c >= '0' && c <= '9') return true;
  return m == '#' && (c == '-' || c == '+');
}

// The characters of `typed` that the mask takes, keystroke by keystroke. A
// literal of the mask is written when the user types it (jumping over the
// digit places before it) or when the next character fits after it.
std::string masked(const std::string& mask, const std::string& typed) {
  if (mask.empty()) return typed;
  std::string out;
  std::size_t place = 0;
  for (const char c : typed) {
    while (place < mask.size()) {
      const char m = mask[place];
      if (isDigitPlace(m)) {
        if (fits(m, c)) {
          out += c;
          ++place;
          break;
        }
        // A typed literal jumps to its place when only digit places are before it.
        std::size_t next = place;
        while (next < mask.size() && isDigitPlace(mask[next])) ++next;
        if (next < mask.size() && mask[next] == c) {
          out += c;
          place = next + 1;
        }
        break;  // otherwise the keystroke is refused
      }
      out += m;  // a literal: written, then the keystroke goes on to the next place
      ++place;
      if (m == c) break;
    }
  }
  return out;
}

}  // namespace

void TcxEditNum::TypeText(const std::string& text) {
  if (!Enabled) return;
  std::string number = masked(EditMask, text);
  std::replace(number.begin(), number.end(), ',', '.');
  if (!number.empty() && number.front() == '+') number.erase(0, 1);
  double value = 0.0;
  if (!number.empty()) std::from_chars(number.data(), number.data() + number.size(), value);
  SetValue(value);
}

std::string TcxEditNum::DisplayText() const {
  if (!Enabled) return DisabledText;
  std::string number;
  if (std::isfinite(value_) && std::fabs(value_) >= 0x1p53) {
    // No decimals past 2^53: the value's shortest digits, then zeros.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value_, std::chars_format::scientific);
    const std::string scientific(text, result.ptr);
    const size_t e = scientific.find('e');
    for (size_t i = 0; i < e; ++i) {
      if (scientific[i] != '.') number += scientific[i];
    }
    const size_t digits = number.size() - (value_ < 0 ? 1 : 0);
    number.append(static_cast<size_t>(std::atoi(scientific.c_str() + e + 1)) + 1 - digits, '0');
  } else {
    char text[64];
    const int precision = Format == TEditFormat::Euro ? 0 : 2;
    const auto result = std::to_chars(text, text + sizeof text, value_, std::chars_format::fixed, precision);
    number.assign(text, result.ec == std::errc() ? result.ptr : text);
  }
  switch (Format) {
    case TEditFormat::Euro: return number + " €";
    case TEditFormat::Percent: return number + " %";
    default: return number;
  }
}
