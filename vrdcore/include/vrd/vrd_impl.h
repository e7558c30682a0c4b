// The facade's private implementation: the edition session that brackets
// each call into the report screens, and the edition values published before
// an output run.
#pragma once

typedef struct HWND__* HWND;

namespace vrd {

class VrdImpl {
 public:
  VrdImpl() = default;
  // Closes a session left open.
  ~VrdImpl();
  VrdImpl(const VrdImpl&) = delete;
  VrdImpl& operator=(const VrdImpl&) = delete;

  // Opens an edition session for `parent` (not centred on the screen) and
  // answers its handle, which the report screens' entry points take. A
  // session left open by a call that failed is closed first.
  void* open_session(HWND parent);
  // Brings the configuration up to date ("vrd_config") and frees the
  // session; nothing when none is open.
  void close_session();
  // Publishes "VRD_DATE_JOUR", "VRD_DATE_JOUR_PRETTY" and
  // "VRD_PIED_PAGE_PERSO" into the edition-data store.
  void init_edition_data();

 private:
  void* _edition_param = nullptr;
};

}  // namespace vrd
