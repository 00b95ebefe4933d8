#pragma once
// Program start-up: the global objects, the module initialisers in their fixed order, the start window.
int program_init(int argc, char** argv);
