// The seed writer as a program of its own, for the libFuzzer build:
//   seed_corpus <folder>
#include "SeedCorpus.h"

int main(int argc, char** argv)
{
    return WriteSeedCorpus(argc, argv);
}
