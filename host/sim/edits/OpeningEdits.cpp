// Windows, doors and openings: created in a wall, moved along it or into another.
#include "EditStep.hpp"

#include "APIdefs_Errors.h"
#include "sim/Edits.hpp"

namespace sim::Edits {
namespace {

// Gives the undo step titles, as in "Create Door" or "Move Opening".
std::string Noun(API_ElemTypeID type)
{
    return type == API_WindowID ? "Window" : type == API_DoorID ? "Door" : "Opening";
}

}  // namespace

GSErrCode CreateOpening(const OpeningSpec& spec, API_Guid* created)
{
    // The type is checked before the wall, so a wrong type is reported even when the owner is also
    // bad.
    if (!edits::IsOpeningKind(spec.type))
        return APIERR_BADELEMENTTYPE;
    const StoredElement* wall = nullptr;
    if (GSErrCode err = edits::EditableOf(spec.owner, API_WallID, wall))
        return err;
    if (Validity::Refusal refusal = Validity::Opening(spec.position, spec.width, spec.height, spec.sill))
        return edits::Refuse(refusal);
    edits::Step step("Create " + Noun(spec.type));
    API_Guid guid{};
    switch (spec.type) {
        case API_WindowID:
            // Each builder receives the same spec values; the stamp is then forced to 1 whatever
            // the builder set.
            guid = Build::Window(spec.owner, spec.position, spec.width, spec.height, spec.sill);
            break;
        case API_DoorID:
            guid = Build::Door(spec.owner, spec.position, spec.width, spec.height, spec.sill);
            break;
        default:
            guid = Build::Opening(spec.owner, spec.position, spec.width, spec.height, spec.sill);
            break;
    }
    Elements::Change(guid)->record.header.modiStamp = 1;
    step.Queue(APINotifyElement_New, guid);
    // An element of type opening stands on its own and leaves its wall unnotified.
    if (edits::IsPartOfWall(spec.type))
        step.WallPartChanged(spec.owner);
    if (created != nullptr)
        *created = guid;
    step.Finish();
    return NoError;
}

GSErrCode MoveOpening(const API_Guid& opening, double position, const API_Guid& owner)
{
    const StoredElement* stored = nullptr;
    if (GSErrCode err = edits::Editable(opening, stored))
        return err;
    const API_ElemTypeID type = Elements::TypeOf(stored->record);
    if (!edits::IsOpeningKind(type))
        return APIERR_BADELEMENTTYPE;
    API_Element record = stored->record;
    API_OpeningBase& base = edits::OpeningBase(record);
    const API_Guid formerOwner = base.owner;
    // APINULLGuid keeps the current wall. Another wall must be editable, and the opening takes its
    // floor index.
    if (owner != APINULLGuid) {
        const StoredElement* wall = nullptr;
        if (GSErrCode err = edits::EditableOf(owner, API_WallID, wall))
            return err;
        base.owner = owner;
        record.header.floorInd = wall->record.header.floorInd;
    }
    // The new position replaces the old one rather than adding to it. The rule is checked with the
    // saved width, height and sill.
    base.position = position;
    if (Validity::Refusal refusal = Validity::Opening(base.position, base.width, base.height, base.sill))
        return edits::Refuse(refusal);
    edits::Step step("Move " + Noun(type));
    step.Change(*stored, record, APINotifyElement_Change);
    if (edits::IsPartOfWall(type)) {
        // Both walls are reported. When the owner is unchanged the second call is dropped, giving
        // one wall notification.
        step.WallPartChanged(formerOwner);
        step.WallPartChanged(base.owner);
    }
    step.Finish();
    return NoError;
}

}  // namespace sim::Edits
