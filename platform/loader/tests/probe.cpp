// A tiny library that the loader tests load by name.
extern "C" int loader_probe_answer() { return 42; }
