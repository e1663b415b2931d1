#pragma once

// Writes the seeds of every fuzz target with the system's own writers into argv[1]/<target>/<seed>; argc must be 2.
// The answer is the program's exit status. It makes the application object it needs: call it with none alive.
int WriteSeedCorpus(int argc, char** argv);
