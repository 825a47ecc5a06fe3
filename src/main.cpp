/*
 * Hands the arguments to zelMain, whose result is the exit code.
 */
#include "AppStartup.h"

int main(int argc, char* argv[])
{
    return zelMain(argc, argv);
}
