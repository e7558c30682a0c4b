// A host that keeps a server in static storage: at the process's exit the
// thread's objects are destroyed before the objects of static storage, and
// the server then lets go of the objects its values hold. Before, it queued
// them in this thread's queue, destroyed already: the heap was corrupted at
// exit (a program built with the address sanitizer stops there).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "helpers.h"

namespace {

using namespace kwztest;

// A map whose entries hold nested arrays, some holding arrays in turn.
IFullDataServer* MapOfNestedArrays() {
  IFullDataServer* map = NewMap();
  for (int32_t i = 0; i < 50; ++i) {
    IArrayDataServer* nested = NewArray();
    nested->PushBack(TCle(), TValeur(i));
    IArrayDataServer* inner = NewArray();
    inner->PushBack(TCle(), TValeur("feuille"));
    nested->PushBack(TCle(), TValeur(static_cast<IUnknown*>(inner)));
    inner->Release();
    map->Add(TCle(("cle-" + std::to_string(i)).c_str()), TValeur(static_cast<IUnknown*>(nested)));
    nested->Release();
  }
  return map;
}

// Held in static storage, released when the process exits.
struct Held {
  IFullDataServer* server = nullptr;
  ~Held() {
    if (server != nullptr) server->Release();
  }
};

TEST(StaticHolder, AServerKeptInStaticStorageLetsGoOfItsValuesAtExit) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    static Held held;
    held.server = MapOfNestedArrays();
    // The thread's queue is made and used before the exit.
    IFullDataServer* other = MapOfNestedArrays();
    other->Release();
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
