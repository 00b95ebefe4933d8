#include "goals.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

void verdict(const char* what, double value, const char* unit, double reference, const char* reference_name,
             double goal, bool at_most) {
    const double ratio = reference > 0 && value >= 0 ? value / reference : 0;
    const bool met = ratio > 0 && (at_most ? ratio <= goal : ratio >= goal);
    if (goal <= 0) {
        std::printf("  %-48s %10.1f %-4s | %-22s %10.1f | ratio %6.2f | no goal\n", what, value, unit, reference_name,
                    reference, ratio);
        return;
    }
    std::printf("  %-48s %10.1f %-4s | %-22s %10.1f | ratio %6.2f | goal %s %.2f %s\n", what, value, unit,
                reference_name, reference, ratio, at_most ? "<=" : ">=", goal, met ? "met" : "NOT MET");
}

void bound_verdict(const char* what, double value, const char* unit, double bound) {
    std::printf("  %-48s %10.2f %-4s | goal <= %.1f %s (regression) %s\n", what, value, unit, bound, unit,
                value >= 0 && value <= bound ? "met" : "NOT MET");
}

void regressions(const std::map<std::string, double>& real_ms,
                 const std::vector<std::pair<const char*, double>>& bounds_ms) {
    std::printf("\nflat figures kept as regressions:\n");
    for (const auto& [name, bound] : bounds_ms) {
        const auto found = real_ms.find(name);
        bound_verdict(name, found == real_ms.end() ? -1 : found->second, "ms", bound);
    }
}

double timed_ms(const std::function<bool()>& run) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = run();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ok ? ms : -1;
}

std::vector<double> interleaved_medians(const std::vector<std::pair<const char*, std::function<double()>>>& measures,
                                        int rounds) {
    std::vector<std::vector<double>> times(measures.size());
    std::vector<bool> wrong(measures.size(), false);
    for (int round = 0; round <= rounds; ++round)
        for (size_t i = 0; i < measures.size(); ++i) {
            const double ms = measures[i].second();
            wrong[i] = wrong[i] || ms < 0;
            if (round > 0) // the first round warms up
                times[i].push_back(ms);
        }
    std::vector<double> medians;
    for (size_t i = 0; i < measures.size(); ++i) {
        if (wrong[i]) {
            std::printf("  %s: a wrong result, not measured\n", measures[i].first);
            medians.push_back(-1);
            continue;
        }
        std::sort(times[i].begin(), times[i].end());
        medians.push_back(times[i][times[i].size() / 2]);
    }
    return medians;
}
