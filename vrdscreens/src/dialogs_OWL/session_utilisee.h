// The sessions of the stand-alone entry points, as the entry points find
// them from the handle they are given. An entry point of the report screens
// running on a session: host code run inside it may close that session
// (EditionLibererAutonome): the session then stays until the last entry
// point running on it ends, and closes then.
#pragma once

class ZelEditionParam;

namespace vrdscreens {

// The block of the session `EditionParam` names (one closed by its host
// while entry points still run on it included); null for a null handle, a
// handle closed already or one no session gave.
ZelEditionParam* Session(const void* EditionParam);

class SessionUtilisee {
 public:
  // A handle of no open session is left alone.
  explicit SessionUtilisee(void* EditionParam);
  ~SessionUtilisee();
  SessionUtilisee(const SessionUtilisee&) = delete;
  SessionUtilisee& operator=(const SessionUtilisee&) = delete;

 private:
  void* _param;
};

}  // namespace vrdscreens
