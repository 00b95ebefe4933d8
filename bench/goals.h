#pragma once
// The benches' verdicts: each figure beside its reference, their ratio and the goal, measured in turn
// in the same run so that a loaded machine weighs on both alike.
#include <functional>
#include <map>
#include <string>
#include <vector>

// One line: the figure, its reference, their ratio and whether it meets the goal (a ratio at most or at
// least `goal`; 0 is no goal).
void verdict(const char* what, double value, const char* unit, double reference, const char* reference_name,
             double goal, bool at_most);
// One line for a figure kept as a regression: at most `bound` (in the figure's unit).
void bound_verdict(const char* what, double value, const char* unit, double bound);
// The flat figures kept as regressions: each benchmark's real time (ms, by its name, as run_benchmarks
// gives them) within its bound.
void regressions(const std::map<std::string, double>& real_ms,
                 const std::vector<std::pair<const char*, double>>& bounds_ms);

// The milliseconds `run` takes; -1 when it answers false (a wrong result).
double timed_ms(const std::function<bool()>& run);
// The median of each measure over `rounds` rounds, the measures taken in turn within a round, after one
// warm-up round. A measure answers its milliseconds (timed_ms), -1 for a wrong result: its median is
// then -1 and a line says so.
std::vector<double> interleaved_medians(const std::vector<std::pair<const char*, std::function<double()>>>& measures,
                                        int rounds);
