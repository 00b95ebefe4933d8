#pragma once
// The module initialisers that start-up runs, in their fixed order. Several have nothing to set up;
// they keep their places so that the order of the others never changes.
#include <array>

struct ModuleInitialiser {
    const char* name;
    int (*run)();
};

const std::array<ModuleInitialiser, 8>& module_initialisers();
void run_module_initialisers();
