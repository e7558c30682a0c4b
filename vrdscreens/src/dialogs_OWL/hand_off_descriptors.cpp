/*
 * Keeps one process-wide table of open descriptors under a mutex that a HandOffDescriptors object
 * holds from constructor to destructor. Made and Close rely on that hold and do no locking
 * themselves. The fork handlers take the same mutex, so the child inherits a table that no thread
 * was halfway through changing.
 */
#include "dialogs_OWL/hand_off_descriptors.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "vrdpagefmt/logger.h"
#include "wyq/system_text.h"

namespace vrd::mail {
namespace {

constexpr const char* kUnitHandOffDescriptors = "src/dialogs_OWL/hand_off_descriptors";

struct DescriptorRecord {
  std::mutex lock;
  int descriptors[HandOffDescriptors::kMost];
  int count = 0;
};

DescriptorRecord* g_record = nullptr;

void LockRecordBeforeFork() { g_record->lock.lock(); }
void UnlockRecordInParent() { g_record->lock.unlock(); }

// In the child, before anything else of it runs: its copies of the
// descriptors of its parent's hand-offs are closed.
void CloseParentsInChild() {
  for (int i = 0; i < g_record->count; ++i) close(g_record->descriptors[i]);
  g_record->count = 0;
  g_record->lock.unlock();
}

// Never destroyed: a hand-off may run while the statics go.
DescriptorRecord& descriptorRecord() {
  static DescriptorRecord* const made = [] {
    g_record = new DescriptorRecord;
    // The handlers dereference g_record, so it is set before they are registered.
    if (const int error = pthread_atfork(LockRecordBeforeFork, UnlockRecordInParent, CloseParentsInChild); error != 0) {
      vrd::log_error(
          "Les descripteurs des envois de messages ne sont pas gardés contre la duplication du processus : " +
              wyq::system::Reason(error),
          VRD_WHERE(kUnitHandOffDescriptors));
    }
    return g_record;
  }();
  return *made;
}

}  // namespace

// The mutex is not recursive: a thread holding one record must neither make a second nor fork.
HandOffDescriptors::HandOffDescriptors() { descriptorRecord().lock.lock(); }

HandOffDescriptors::~HandOffDescriptors() { descriptorRecord().lock.unlock(); }

int HandOffDescriptors::Made(int fd) {
  DescriptorRecord& r = descriptorRecord();
  if (fd >= 0 && r.count < kMost) r.descriptors[r.count++] = fd;
  return fd;
}

void HandOffDescriptors::Close(int fd) {
  if (fd < 0) return;
  DescriptorRecord& r = descriptorRecord();
  for (int i = 0; i < r.count; ++i) {
    if (r.descriptors[i] != fd) continue;
    // The last entry fills the gap, as order is irrelevant: closing 5 in {5, 7, 9} leaves {9, 7}.
    r.descriptors[i] = r.descriptors[--r.count];
    break;
  }
  const int error = errno;
  // Reached for an unrecorded descriptor too, such as one made when the table was full.
  close(fd);
  errno = error;
}

}  // namespace vrd::mail
