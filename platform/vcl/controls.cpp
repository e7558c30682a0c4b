#include "vcl/controls.h"

#include <algorithm>
#include <charconv>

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

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

bool TControl::Focused() const { return g_focused == this; }
void TControl::SetFocus() { g_focused = this; }

void TcxEditNum::SetValue(double value) {
  if (value == value_) return;
  value_ = value;
  if (OnChange) OnChange(this);
}

std::string TcxEditNum::DisplayText() const {
  if (!Enabled) return DisabledText;
  char digits[64];
  const int precision = Format == TEditFormat::Euro ? 0 : 2;
  const auto end = std::to_chars(digits, digits + sizeof digits, value_, std::chars_format::fixed, precision).ptr;
  const std::string number(digits, end);
  switch (Format) {
    case TEditFormat::Euro: return number + " €";
    case TEditFormat::Percent: return number + " %";
    default: return number;
  }
}
