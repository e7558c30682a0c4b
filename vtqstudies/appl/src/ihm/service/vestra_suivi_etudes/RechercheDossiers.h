// The folder search: a walk below a folder for client files (".qzf"), run on
// one worker thread. The worker and the screen share one search record: the
// screen asks the worker to stop, the worker tells it is done; both flags
// are atomic. The worker appends its finds to a list of the record, under
// the record's lock; the screen moves them into the model's list, which
// only the screen's thread touches.
#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct TRechercheDossiers {
  std::atomic<bool> stop{false};  // written by the screen, read by the worker
  std::atomic<bool> done{false};  // written by the worker at the end of the walk
  const std::string* folder = nullptr;                // the folder to search, owned by the screen
  std::vector<std::string>* fileList = nullptr;       // the model's list, filled by TransfereTrouves
  std::mutex lock;                                    // guards found
  std::vector<std::string> found;                     // the worker's finds not moved yet
  // The folders walked so far (device and inode numbers), so that a symbolic
  // link to one of them is not followed again: no loop, no file twice.
  std::set<std::pair<unsigned long long, unsigned long long>> visited;

  // Moves the finds so far, in the order they were made, to the end of the
  // model's list (the screen's thread).
  void TransfereTrouves();
};

// Thread body: walks the record's folder into its list, then sets done.
// Nothing escapes it. Returns 1.
int RechercheThreadProc(TRechercheDossiers* record);

// Walks `folder` depth first, appending the client files met to `files`
// (under the record's lock), while stop is not requested; a folder already walked (reached again
// through a symbolic link) is passed over. At the top level sets done at the end.
// True when this folder or one below it held a client file.
bool SearchFolder(const std::string& folder, std::vector<std::string>& files, TRechercheDossiers& record,
                  bool topLevel);
