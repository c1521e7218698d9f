/*
 * Gives the palette one GUID, parsed once on first use, and a reference id hashed from it on each
 * call.
 */
#include "Plivet/PaletteIdentity.h"

namespace PaletteIdentity {

const GS::Guid& Guid()
{
    static const GS::Guid guid = [] {
        GS::Guid g;
        g.ConvertFromString("{9500EE91-6576-40E6-93EC-8848CA80D16E}");
        return g;
    }();
    return guid;
}

Int32 RefId() { return Int32(Guid().GetHashValue()); }

}  // namespace PaletteIdentity
