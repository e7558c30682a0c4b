// The engine's edition of the session's report that the RTF export window
// works on: made for the temporary (manual) report or not, and a report type
// (-1: the selected one). The window has it written as an RTF document; the
// writing is the report screens' own RTF output, which the screens that open
// the window hand to the edition.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

class TEditionPrint {
 public:
  TEditionPrint(bool bEditionTemporaire, int32_t indexTypeRapport)
      : _temporaire(bEditionTemporaire), _index(indexTypeRapport) {}

  bool EditionTemporaire() const { return _temporaire; }
  int32_t IndexTypeRapport() const { return _index; }

  // How the report is written as an RTF document (the file chosen, the pages
  // written, the end of the output told).
  void SetExportRtf(std::function<void()> exporter) { _export = std::move(exporter); }
  // Writes the report as an RTF document; false when no way to write it was
  // given.
  bool ExportRtf() const {
    if (!_export) return false;
    _export();
    return true;
  }

 private:
  bool _temporaire;
  int32_t _index;
  std::function<void()> _export;
};
