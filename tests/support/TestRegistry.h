#pragma once
// Tests are linked several to a program (one a folder and support level, see
// tests/CMakeLists.txt). Each test registers its run under its own name, the
// base name of its source file, which is also its CTest name; the program's
// main (TestRunnerMain.cpp) runs the one its first argument names, in a
// process of its own as before.

#include <cstring>
#include <map>
#include <string>

namespace TestRegistry {

using Run = int (*)(int argc, char* argv[]);

inline std::map<std::string, Run>& runs()
{
    static std::map<std::string, Run> all;
    return all;
}

// "…/tst_name.cpp" → "tst_name".
inline std::string nameOfSource(const char* file)
{
    const char* slash = std::strrchr(file, '/');
    std::string name = slash ? slash + 1 : file;
    const std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

inline bool add(const char* sourceFile, Run run)
{
    return runs().emplace(nameOfSource(sourceFile), run).second;
}

// The name this process runs: a test that starts its own program again puts
// it first among the arguments.
inline std::string& current()
{
    static std::string name;
    return name;
}

} // namespace TestRegistry

// Registers the function run(argc, argv) of this source's test.
#define ZEL_REGISTER_TEST(run) \
    namespace { const bool zelTestRegistered = TestRegistry::add(__FILE__, &(run)); }
