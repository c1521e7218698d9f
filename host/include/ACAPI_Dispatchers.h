// The general dispatchers of the builds for hosts 23 to 26.
//
// Convention of this host: the four-character operation code comes first, then
// the operation's parameters in the order the wrapper passes them (records and
// outputs by address, other values by address too), null for the rest.
#pragma once

#include "GSTypes.hpp"

#if PLIVET_HOST_VERSION <= 26
GSErrCode ACAPI_Environment(Int32 code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr);
GSErrCode ACAPI_Goodies(Int32 code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr,
                        void* par4 = nullptr);
GSErrCode ACAPI_Interface(Int32 code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr,
                          void* par4 = nullptr, void* par5 = nullptr);
GSErrCode ACAPI_Database(Int32 code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr);
GSErrCode ACAPI_Automate(Int32 code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr);
#endif
