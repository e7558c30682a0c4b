// A tiny library that the loader tests load by name.
extern "C" int loader_probe_answer() { return 42; }
// Its four numbers as the digits of one.
extern "C" int loader_probe_digits(int a, int b, int c, int d) { return ((a * 10 + b) * 10 + c) * 10 + d; }
