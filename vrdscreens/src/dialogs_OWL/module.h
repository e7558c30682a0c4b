// This library's own module: its string table (the printer messages), the
// dialog templates (abort, progress, print and export options, printed-file
// and word-processor preferences), the preview's icon and accelerator table,
// and the tool-bar combos' accelerator table (Enter gives their command
// 101).
#pragma once

#include <cstdint>
#include <string>

#include "owl/window.h"

namespace vrdscreens {

constexpr int32_t kAbortDialogTemplate = 32599;
constexpr int32_t kPrintDialogTemplate = 1414;
constexpr int32_t kPreferencesDialogTemplate = 2050;
constexpr int32_t kWordProcessorDialogTemplate = 10001;
// The preview frame's icon group and its accelerator table (Ctrl+P prints).
constexpr int32_t kIconApercu = 200;
constexpr int32_t kAcceleratorsApercu = 101;
constexpr int32_t kAbortPageControl = 104;

// Printer messages of the string table.
enum : uint32_t {
  IDS_PRNON = 32589,
  IDS_PRNERRORTEMPLATE = 32591,
  IDS_PRNOUTOFMEMORY = 32592,
  IDS_PRNOUTOFDISK = 32593,
  IDS_PRNCANCEL = 32594,
  IDS_PRNMGRABORT = 32595,
  IDS_PRNGENERROR = 32596,
  IDS_PRNERRORCAPTION = 32597,
};

// A template of this library's dialogs, in their font ("WYQ Dialog fin", 8
// points), with its caption and size in dialog units; no controls yet.
OWL::TDialogTemplate LibraryDialogTemplate(const std::string& caption, int32_t width, int32_t height);
// The abort dialog's template (kAbortDialogTemplate).
OWL::TDialogTemplate AbortDialogTemplate();
// The templates kPrintDialogTemplate, kPreferencesDialogTemplate and
// kWordProcessorDialogTemplate.
OWL::TDialogTemplate PrintDialogTemplate();
OWL::TDialogTemplate PreferencesDialogTemplate();
OWL::TDialogTemplate WordProcessorDialogTemplate();

OWL::TModule& Module();

}  // namespace vrdscreens
