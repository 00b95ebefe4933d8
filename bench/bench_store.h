#pragma once
// What every bench does around its benchmarks: an offscreen application on the SQLite test store,
// opened and seeded.
#include <functional>
#include <map>
#include <string>

class TestServer;

// The application started offscreen (without PostgreSQL: the figures are SQLite's), the test store
// opened as 老板 and seeded by `seed`, then `run`: it opens what the benchmarks use and returns
// run_benchmarks(). 1, with "set-up failed" on stderr, when the set-up fails.
int run_bench(int& argc, char** argv, const std::function<bool(const TestServer&)>& seed,
              const std::function<int(TestServer&)>& run);
// The registered benchmarks, with the options of the command line; 1 when one of them stopped with an
// error. `real_ms`, when given, gets each one's real time per iteration in ms by its function's name.
int run_benchmarks(int argc, char** argv, std::map<std::string, double>* real_ms = nullptr);
