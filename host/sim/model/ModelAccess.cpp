// The 3D model access functions: Get3DInfo numbers the bodies of the
// element's model globally (a model kept from an earlier query while its
// inputs stand, see ModelCache.hpp); GetComponent reads them back.
#include "ACAPI_ModelAccess.h"

#include "APIdefs_Errors.h"
#include "Bodies.hpp"
#include "KeptModels.hpp"
#include "../solid/Morphs.hpp"
#include "ModelState.hpp"
#include "sim/Journal.hpp"
#include "sim/Sim.hpp"

#include <cstring>
#include <deque>
#include <map>

namespace sim {
namespace {

// One body number handed out by Get3DInfo. Holding the shared model keeps its bodies alive while
// the number is readable, even after the kept model has been replaced.
struct ServedBody {
    API_Guid element;
    Int32 ordinal;  // 1-based within the element's model
    model::Bodies model;

    const MeshBody& Mesh() const { return (*model)[std::size_t(ordinal - 1)]; }
};

// A failure set up by FailComponent for one component of one body; with fillRecord the record is
// still filled before the error is returned.
struct ComponentFault {
    API_Guid element;
    Int32 ordinal;
    API_3DTypeID kind;
    Int32 number;
    GSErrCode err;
    bool fillRecord;
};

struct AccessState {
    // The next global body number. It only grows, so numbers are never reused until the state is
    // reset.
    Int32 nextBody = 1;
    // The number of bodies in the model the last Get3DInfo call returned; GetNum reports it for
    // API_BodyID.
    Int32 lastCount = 0;
    // Bodies numbered firstServed, firstServed + 1, ... up to nextBody - 1.
    std::deque<ServedBody> served;
    Int32 firstServed = 1;
    // Set only by a body query. Polygon, edge, vertex and normal queries read this body's mesh.
    const ServedBody* current = nullptr;  // body whose items are read
    std::vector<ComponentFault> faults;

    // Maps a global body number to its entry. Numbers below firstServed have been forgotten, and
    // numbers from nextBody on were never handed out.
    const ServedBody* Find(Int32 number) const
    {
        if (number < firstServed || number >= nextBody)
            return nullptr;
        return &served[std::size_t(number - firstServed)];
    }
};

// Created on the heap and never deleted, so the state stays usable even while static objects are
// being destroyed.
AccessState& A()
{
    static AccessState* state = new AccessState;
    return *state;
}

// The reset hook replaces the whole state, so numbering restarts at 1 and all faults are dropped.
const bool registered = [] {
    RegisterResetHook([] { A() = AccessState(); });
    return true;
}();

// Bodies handed out long ago are forgotten; a reader works on one model at a time.
constexpr size_t kKeptBodies = 100000;

// Returns the first matching fault in the order they were added, so a later duplicate has no
// effect. For a body query the component number is not compared.
const ComponentFault* FaultFor(const ServedBody& body, API_3DTypeID kind, Int32 number)
{
    for (const ComponentFault& f : A().faults)
        if (f.element == body.element && f.ordinal == body.ordinal && f.kind == kind &&
            (kind == API_BodyID || f.number == number))
            return &f;
    return nullptr;
}

GSErrCode Get3DInfoImpl(const API_Elem_Head& head, API_ElemInfo3D* info)
{
    if (info == nullptr)
        return APIERR_BADPARS;
    // Elements with injected bodies skip the existence and type checks, so a test can give a model
    // to any GUID.
    const auto& injected = model::State().injected;
    if (injected.find(head.guid) == injected.end()) {
        const StoredElement* e = Elements::FindAny(head.guid);
        if (e == nullptr)
            return APIERR_BADID;
        if (e->deleted)
            return APIERR_DELETED;
        const API_ElemTypeID type = Elements::TypeOf(e->record);
        if (type != API_WallID && type != API_SlabID && type != API_MorphID)
            return APIERR_NO3D;
    }
    const model::Bodies bodies = model::ModelOf(head.guid);
    AccessState& s = A();
    *info = API_ElemInfo3D{};
    // Example: with nextBody 5 and a model of three bodies, fbody is 5, lbody 7 and nextBody
    // becomes 8. An empty model gives lbody = fbody - 1.
    info->fbody = s.nextBody;
    for (size_t i = 0; i < bodies->size(); ++i) {
        s.served.push_back(ServedBody{head.guid, Int32(i + 1), bodies});
        ++s.nextBody;
    }
    info->lbody = s.nextBody - 1;
    s.lastCount = Int32(bodies->size());
    while (s.served.size() > kKeptBodies) {
        // Push_back and pop_front on a deque leave references to the other elements valid, so
        // current needs clearing only when it is the front entry being dropped.
        if (s.current == &s.served.front())
            s.current = nullptr;
        s.served.pop_front();
        ++s.firstServed;
    }
    return NoError;
}

// Component numbers are one-based, so 0 and anything past the end are out of range.
template <typename T>
bool InRange(Int32 number, const std::vector<T>& list)
{
    return number >= 1 && size_t(number) <= list.size();
}

GSErrCode GetComponentImpl(API_Component3D* c)
{
    if (c == nullptr)
        return APIERR_BADPARS;
    AccessState& s = A();
    const Int32 number = c->header.index;
    // The caller's kind may hold any bits: read it as a number.
    Int32 kind = 0;
    // Copying the bytes avoids converting an enum value outside API_3DTypeID; an unknown kind then
    // falls through to APIERR_BADPARS below.
    std::memcpy(&kind, &c->header.typeID, sizeof kind);
    if (kind == API_BodyID) {
        const ServedBody* body = s.Find(number);
        if (body == nullptr)
            return APIERR_BADINDEX;
        const ComponentFault* fault = FaultFor(*body, API_BodyID, 0);
        // A fault without fillRecord returns before current changes; one with fillRecord fills the
        // counts, makes this the current body and still returns its error.
        if (fault != nullptr && !fault->fillRecord)
            return fault->err;
        const MeshBody& m = body->Mesh();
        c->body.nPgon = Int32(m.polygons.size());
        c->body.nPedg = Int32(m.pedges.size());
        c->body.nEdge = Int32(m.edges.size());
        c->body.nVert = Int32(m.vertices.size());
        c->body.nVect = Int32(m.vectors.size());
        c->body.tranmat = m.tranmat;
        s.current = body;
        return fault != nullptr ? fault->err : NoError;
    }
    // Items can be read only after a body query has chosen a body.
    if (s.current == nullptr)
        return APIERR_BADINDEX;
    const MeshBody& m = s.current->Mesh();
    bool valid = false;
    switch (kind) {
        case API_PgonID: valid = InRange(number, m.polygons); break;
        case API_PedgID: valid = InRange(number, m.pedges); break;
        case API_EdgeID: valid = InRange(number, m.edges); break;
        case API_VertID: valid = InRange(number, m.vertices); break;
        case API_VectID: valid = InRange(number, m.vectors); break;
        default: return APIERR_BADPARS;
    }
    // The range is checked before faults, so an out-of-range number gives APIERR_BADINDEX even
    // when a fault is set for it.
    if (!valid)
        return APIERR_BADINDEX;
    const ComponentFault* fault = FaultFor(*s.current, API_3DTypeID(kind), number);
    if (fault != nullptr && !fault->fillRecord)
        return fault->err;
    const size_t i = size_t(number - 1);
    switch (kind) {
        case API_PgonID:
            c->pgon.iVect = m.polygons[i].iVect;
            c->pgon.fpedg = m.polygons[i].fpedg;
            c->pgon.lpedg = m.polygons[i].lpedg;
            break;
        case API_PedgID: c->pedg.pedg = m.pedges[i]; break;
        case API_EdgeID:
            c->edge.vert1 = m.edges[i].vert1;
            c->edge.vert2 = m.edges[i].vert2;
            break;
        case API_VertID:
            c->vert.x = m.vertices[i].x;
            c->vert.y = m.vertices[i].y;
            c->vert.z = m.vertices[i].z;
            break;
        // The kind was checked above, so only API_VectID reaches here.
        default:
            c->vect.x = m.vectors[i].x;
            c->vect.y = m.vectors[i].y;
            c->vect.z = m.vectors[i].z;
            break;
    }
    return fault != nullptr ? fault->err : NoError;
}

GSErrCode GetNumImpl(API_3DTypeID type, Int32* count)
{
    if (count == nullptr)
        return APIERR_BADPARS;
    AccessState& s = A();
    // The body count refers to the model from the last Get3DInfo call, not to the current body.
    if (type == API_BodyID) {
        *count = s.lastCount;
        return NoError;
    }
    if (s.current == nullptr)
        return APIERR_BADINDEX;
    const MeshBody& m = s.current->Mesh();
    switch (type) {
        case API_PgonID: *count = Int32(m.polygons.size()); break;
        case API_PedgID: *count = Int32(m.pedges.size()); break;
        case API_EdgeID: *count = Int32(m.edges.size()); break;
        case API_VertID: *count = Int32(m.vertices.size()); break;
        case API_VectID: *count = Int32(m.vectors.size()); break;
        default: return APIERR_BADPARS;
    }
    return NoError;
}

}  // namespace

namespace Model {

// Returns a copy of the kept model, so the caller may change it without affecting what later
// queries read.
std::vector<MeshBody> BuildBodies(const API_Guid& element) { return *model::ModelOf(element); }

}  // namespace Model

namespace model {

Bodies ModelOf(const API_Guid& element)
{
    // The cache builds with the walls' kept layouts; only BuildFresh callers can ask for fresh
    // ones.
    return KeptBodies(element, [&element] { return BuildFresh(element, false); });
}

std::vector<MeshBody> BuildFresh(const API_Guid& element, bool freshLayouts)
{
    const model::ModelPart& state = model::State();
    std::vector<MeshBody> bodies;
    auto inj = state.injected.find(element);
    if (inj != state.injected.end()) {
        // Injected bodies stand in place of the built model completely.
        bodies = inj->second;
    } else if (const StoredElement* e = Elements::Find(element)) {
        MeshBody body;
        const API_ElemTypeID type = Elements::TypeOf(e->record);
        if (type == API_WallID) {
            // A wall without a layout, or one WallBody does not fill, adds no body of its own
            // before SplitWallIntoSkins works on the list.
            const model::Layout layout = freshLayouts ? model::LayOutFresh(element) : model::LayoutOf(element);
            if (layout != nullptr && model::WallBody(*layout, body))
                bodies.push_back(std::move(body));
            solid::SplitWallIntoSkins(*e, bodies);
        } else if (type == API_SlabID) {
            if (model::SlabBody(*e, body))
                bodies.push_back(std::move(body));
        } else if (type == API_MorphID) {
            solid::AppendMorphBody(*e, bodies);
        }
    }
    // A stored matrix replaces the tranmat of every body, injected ones included.
    auto m = state.matrices.find(element);
    if (m != state.matrices.end())
        for (MeshBody& b : bodies)
            b.tranmat = m->second;
    return bodies;
}

}  // namespace model

namespace Model {

// Faults add up until ClearComponentFaults; the first one matching a query is the one applied.
void FailComponent(const API_Guid& element, Int32 bodyOrdinal, API_3DTypeID kind, Int32 number, GSErrCode err,
                   bool fillRecord)
{
    A().faults.push_back(ComponentFault{element, bodyOrdinal, kind, number, err, fillRecord});
}

void ClearComponentFaults() { A().faults.clear(); }

}  // namespace Model
}  // namespace sim

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_ModelAccess_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D)
{
    // Any error from Enter is returned before the call does anything.
    if (GSErrCode err = sim::Enter("ACAPI_ModelAccess_Get3DInfo"))
        return err;
    return sim::Get3DInfoImpl(elemHead, info3D);
}

GSErrCode ACAPI_ModelAccess_GetComponent(API_Component3D* component)
{
    if (GSErrCode err = sim::Enter("ACAPI_ModelAccess_GetComponent"))
        return err;
    return sim::GetComponentImpl(component);
}

GSErrCode ACAPI_ModelAccess_GetNum(API_3DTypeID typeID, Int32* count)
{
    if (GSErrCode err = sim::Enter("ACAPI_ModelAccess_GetNum"))
        return err;
    return sim::GetNumImpl(typeID, count);
}
#else
GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_Get3DInfo"))
        return err;
    return sim::Get3DInfoImpl(elemHead, info3D);
}

GSErrCode ACAPI_3D_GetComponent(API_Component3D* component)
{
    if (GSErrCode err = sim::Enter("ACAPI_3D_GetComponent"))
        return err;
    return sim::GetComponentImpl(component);
}

GSErrCode ACAPI_3D_GetNum(API_3DTypeID typeID, Int32* count)
{
    if (GSErrCode err = sim::Enter("ACAPI_3D_GetNum"))
        return err;
    return sim::GetNumImpl(typeID, count);
}
#endif
