// How the host knows the add-on's palette: its GUID and the reference id
// derived from it. The palette registers under these in Initialize.
#pragma once

#include "ACAPI_AddOn.h"
#include "GSRoot.hpp"

namespace PaletteIdentity {

// {9500EE91-6576-40E6-93EC-8848CA80D16E}
const GS::Guid& Guid();
// The GUID's hash value as the host's GUID class gives it (0x8D41C164 on
// hosts 24 to 29; a 16-bit value on host 23), as a signed 32-bit id.
Int32 RefId();

}  // namespace PaletteIdentity

// The host's palette messages for the add-on's palette (reference id RefId()).
// Messages for any other id are ignored. Always returns NoError.
GSErrCode PaletteAPIControlCallBack(Int32 referenceID, API_PaletteMessageID messageID, long long param);
