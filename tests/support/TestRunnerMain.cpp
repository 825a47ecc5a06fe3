// The main of a program of several tests: runs the test its first argument
// names, with the rest of the arguments as that test's own (Qt Test's
// options, function names), and the test's name in place of the program's.
#include "TestRegistry.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    const auto& runs = TestRegistry::runs();
    const auto it = argc > 1 ? runs.find(argv[1]) : runs.end();
    if (it == runs.end()) {
        std::fprintf(stderr, "usage: %s TEST [test options]\ntests:\n", argv[0]);
        for (const auto& r : runs)
            std::fprintf(stderr, "  %s\n", r.first.c_str());
        return 2;
    }
    TestRegistry::current() = it->first;
    // Each line out at once: a test that dies by a signal keeps what it
    // said up to then (into a pipe, stdio would hold the last 4 kB back).
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return it->second(argc - 1, argv + 1);
}
