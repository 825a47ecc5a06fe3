// Feeds every file of the given folders (or the given files) to the named
// fuzz target once, in name order, so a corpus replays as a plain test:
//   fuzz_replay TARGET corpus/TARGET
#include "ReplayTargets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void collect(const std::string& path, std::vector<std::string>* files)
{
    if (!isDirectory(path)) {
        files->push_back(path);
        return;
    }
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(path + "/" + name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        collect(n, files);
}

} // namespace

int main(int argc, char** argv)
{
    const ReplayTarget* target = nullptr;
    for (size_t i = 0; argc > 1 && i < kReplayTargetCount; ++i)
        if (std::strcmp(kReplayTargets[i].name, argv[1]) == 0)
            target = &kReplayTargets[i];
    if (!target) {
        std::fprintf(stderr, "usage: %s TARGET [folder or file...]\ntargets:\n", argv[0]);
        for (size_t i = 0; i < kReplayTargetCount; ++i)
            std::fprintf(stderr, "  %s\n", kReplayTargets[i].name);
        return 2;
    }
    // The target sees the arguments after its name, as its own program would.
    --argc;
    ++argv;
    if (target->initialize)
        target->initialize(&argc, &argv);
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        collect(argv[i], &files);
    if (files.empty()) {
        std::fprintf(stderr, "no input files\n");
        return 1;
    }
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay %s (%zu bytes)\n", file.c_str(), bytes.size());
        // A copy of its own, so a read past the input is seen as such.
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        uint8_t* copy = new uint8_t[data.size() ? data.size() : 1];
        std::copy(data.begin(), data.end(), copy);
        target->testOneInput(copy, data.size());
        delete[] copy;
    }
    std::printf("%zu inputs replayed\n", files.size());
    // A normal end: static destruction and the leak check run as in any
    // program, so whatever still runs at exit is seen.
    return 0;
}
