// Drawing primitives of an element. The simulated host keeps no drawing, so a
// live element is accepted and nothing is called back.
#include "ElementParts.hpp"

#include "APIdefs_Errors.h"
#include "sim/Journal.hpp"

namespace sim::elements {
namespace {

GSErrCode ShapePrims(const API_Elem_Head& head, ShapePrimsProc* proc)
{
    if (proc == nullptr)
        return APIERR_BADPARS;
    const StoredElement* stored = nullptr;
    return Lookup(head.guid, stored);
}

}  // namespace
}  // namespace sim::elements

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_DrawingPrimitive_ShapePrims(const API_Elem_Head& elemHead, ShapePrimsProc* shapePrimsProc)
{
    if (GSErrCode err = sim::Enter("ACAPI_DrawingPrimitive_ShapePrims"))
        return err;
    return sim::elements::ShapePrims(elemHead, shapePrimsProc);
}
#else
GSErrCode ACAPI_Element_ShapePrims(const API_Elem_Head& elemHead, ShapePrimsProc* shapePrimsProc)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_ShapePrims"))
        return err;
    return sim::elements::ShapePrims(elemHead, shapePrimsProc);
}
#endif
