// The facade's private implementation: the edition session that brackets
// each call into the report screens, and the edition values published before
// an output run.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

typedef struct HWND__* HWND;

namespace vrd {

class VrdImpl {
 public:
  VrdImpl() = default;
  // Closes the sessions still open, the innermost first.
  ~VrdImpl();
  VrdImpl(const VrdImpl&) = delete;
  VrdImpl& operator=(const VrdImpl&) = delete;

  // Opens an edition session for `parent` (not centred on the screen) and
  // answers its handle, which the report screens' entry points take. The
  // sessions that calls of this level or deeper left open (they failed) are
  // closed first; those of the calls enclosing the running one (a preview
  // whose host callback calls the facade again) stay open. Throws
  // std::bad_alloc, nothing recorded, when memory runs out before the
  // session is open: the facade's call then answers false.
  void* open_session(HWND parent);
  // Brings the configuration up to date ("vrd_config") and frees the
  // session the running call opened (and any left above it by a call that
  // failed inside it); nothing when it opened none: the sessions of the
  // calls enclosing it stay open.
  void close_session();

  // One call of the facade into the report screens. Host code that runs
  // inside it may destroy the facade (see `abandon`): the object then lives
  // until the outermost call ends, which tears it down.
  class Call {
   public:
    explicit Call(VrdImpl& impl) : _impl(impl) { ++_impl._calls; }
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    VrdImpl& _impl;
  };

  // The facade that owns the object goes. With no call running, answers
  // false: the owner tears the object down at once. With calls running
  // (host code inside one of them destroyed the facade), answers true and
  // keeps `teardown`, which the outermost call runs as it ends, after its
  // last use of the object; `teardown` deletes the object.
  bool abandon(std::function<void()> teardown);

  // Publishes "VRD_DATE_JOUR", "VRD_DATE_JOUR_PRETTY" and
  // "VRD_PIED_PAGE_PERSO" into the edition-data store.
  void init_edition_data();

 private:
  // An open session and the depth of the call that opened it (0 outside any
  // call).
  struct Session {
    void* param;
    std::size_t depth;
  };
  // Closes the sessions opened at the running call's depth or deeper, the
  // innermost first.
  void close_from_running_depth();
  void close_last();

  // The open sessions, the innermost last, and the calls running.
  std::vector<Session> _sessions;
  std::size_t _calls = 0;
  // The teardown left for the outermost call, once the facade went.
  std::function<void()> _teardown;
};

}  // namespace vrd
