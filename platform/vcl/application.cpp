#include "vcl/application.h"

bool TApplication::DoIdle() {
  bool done = true;
  // A copy: the handler may remove itself.
  TIdleEvent handler = OnIdle;
  if (handler) handler(this, done);
  return done;
}

TApplication* Application() {
  static TApplication application;
  return &application;
}
