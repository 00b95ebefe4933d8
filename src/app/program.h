#pragma once
// Program start-up: the global objects, the module initialisers in their fixed order, the start window.
class MainWindow;

int program_init(int argc, char** argv);
// The main window's buttons, one block per group; a new window's button goes into its subsystem's block.
void add_window_buttons(MainWindow& window);
