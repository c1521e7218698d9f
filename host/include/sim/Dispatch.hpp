// How the areas of the simulated host serve the dispatchers' operation codes.
#pragma once

#include "GSTypes.hpp"

#include <functional>

namespace sim {

// Up to five untyped parameters, as the dispatcher received them.
using DispatchHandler = std::function<GSErrCode(void* p1, void* p2, void* p3, void* p4, void* p5)>;

// Registers the handler of one operation code of one dispatcher
// ("ACAPI_Environment", "ACAPI_Goodies", "ACAPI_Interface", "ACAPI_Database", "ACAPI_Automate").
// A code without a handler is recorded and answers NoError.
void RegisterDispatch(const char* dispatcher, UInt32 code, DispatchHandler handler);

}  // namespace sim
