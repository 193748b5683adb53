#pragma once
class WindowHost;
// Registers every window that is part of the program.
void registerAllForms(WindowHost &host);
