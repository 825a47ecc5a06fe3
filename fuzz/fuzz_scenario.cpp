// A scenario file of the simulated meeting service, as ZELMEETING_SCENARIO names it.
#include "FuzzSupport.h"

#include "ZelSim.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), int(size));
    QString error;
    if (!ZelSim::loadScenario(json, &error))
        FUZZ_CHECK(!error.isEmpty());
    return 0;
}
