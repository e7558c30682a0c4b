// An entry point of the report screens running on a session. Host code run
// inside it may close that session (EditionLibererAutonome): the session
// then stays until the last entry point running on it ends, and closes then.
#pragma once

namespace vrdscreens {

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
