/*
 * Takes a snapshot of the host's temporary folder, runs a child process that may open and close a
 * session, then takes a second snapshot and compares the two. An entry that is gone or stamped
 * differently is printed to stderr before the target fails.
 */
#include "report_session/forked_worker.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "report_session/outcome.h"
#include "report_session/second_process.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"

namespace fuzz::session {
namespace {

// Each file and folder under `folder`: a folder as "folder", a file by its
// size and time of change.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> found;
  std::error_code ignored;
  // With the error code, a folder that can't be opened gives an empty map instead of an exception.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    struct stat st {};
    // lstat stamps a symbolic link itself, not its target; an entry already gone is left out.
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    found[entry.path().string()] = S_ISDIR(st.st_mode)
                                       ? std::string("folder")
                                       : std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                                             std::to_string(st.st_mtim.tv_nsec);
  }
  return found;
}

}  // namespace

bool WorkerEndsWithExit(Input& in) {
  // Read before the fork, so the host's own input advances.
  const bool session = in.Flag();
  in.Trace(std::string("the host forks a worker that ends with exit()") +
           (session ? ", after a session of its own" : "") + (CurrentOutcome() ? ", while an output runs" : ""));
  const std::string temporary = World::Get().folder + "/tmp";
  const auto before = Contents(temporary);
  const bool ended = InForkedWorker([session] {
    if (session) World::OpenAndCloseSession();
    return true;
  });
  if (!ended) Fail("a worker the host forked did not end with status 0");
  const auto after = Contents(temporary);
  // Walks the first snapshot only: a path found just in the second is not compared.
  for (const auto& [path, stamp] : before) {
    const auto found = after.find(path);
    if (found != after.end() && found->second == stamp) continue;
    std::fprintf(stderr, "%s (%s) is %s once the worker ended\n", path.c_str(), stamp.c_str(),
                 found == after.end() ? "gone" : found->second.c_str());
    Fail("a worker the host forked removed or changed what the host made");
  }
  return true;
}

}  // namespace fuzz::session
