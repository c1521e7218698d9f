/*
 * Implements the morph creation steps: MorphDefaults gives the record, MorphBody collects
 * vertices, edges, normals and polygons and hands them to a MemoOwner's memo through FinishInto,
 * and CreateMorph creates the element from record and memo. The memo holds the finished body, so
 * it must still be alive when CreateMorph runs.
 */
#include "geometry/element/morph/MorphCreation.h"

#include "ACAPI_Elements.h"
#include "ACUtils.h"
#include "APIdefs_Errors.h"
#include "Context.h"
#include "ErrorNames.h"
#include "generic/ElementTypes.h"

#include <cstring>
#include <stdexcept>

namespace zarvo {

API_Element MorphDefaults()
{
    API_Element element;
    // Zeroed so only the type identifier is set when the defaults are asked for.
    std::memset(&element, 0, sizeof element);
    SetTypeId(element, API_MorphID);
    const GSErrCode err = ACAPI_Element_GetDefaults(&element, nullptr);
    if (err != NoError) {
        WriteReport_utf8_Alert("ACAPI_Element_GetDefaults (morph)");
        throw std::logic_error(ErrToString(err));
    }
    return element;
}

MorphBody::MorphBody()
{
    ACAPI_Body_Create(nullptr, nullptr, &data);
    if (data == nullptr) {
        WriteReport_utf8_Alert("bodyData == nullptr");
        // The last result recorded is that of the defaults, which succeeded.
        throw std::logic_error(ErrToString(NoError));
    }
}

MorphBody::~MorphBody() { Dispose(); }

void MorphBody::Dispose()
{
    if (data != nullptr)
        ACAPI_Body_Dispose(&data);
    // Nulled so FinishInto followed by the destructor disposes the body once.
    data = nullptr;
}

UInt32 MorphBody::AddVertex(const API_Coord3D& point)
{
    UInt32 index = 0;
    ACAPI_Body_AddVertex(data, point, index);
    return index;
}

Int32 MorphBody::AddEdge(UInt32 startVertex, UInt32 endVertex)
{
    Int32 index = 0;
    ACAPI_Body_AddEdge(data, startVertex, endVertex, index);
    return index;
}

Int32 MorphBody::AddPolyNormal(const API_Coord3D& normal)
{
    Int32 index = 0;
    ACAPI_Body_AddPolyNormal(data, normal, index);
    return index;
}

UInt32 MorphBody::AddPolygon(const GS::Array<Int32>& edges, Int32 normal, const API_OverriddenAttribute& material)
{
    UInt32 index = 0;
    ACAPI_Body_AddPolygon(data, edges, normal, material, index);
    return index;
}

void MorphBody::FinishInto(API_ElementMemo& memo)
{
    ACAPI_Body_Finish(data, &memo.morphBody, &memo.morphMaterialMapTable);
    Dispose();
}

// Zeroed so each handle the memo never receives is null when the destructor disposes them.
MemoOwner::MemoOwner() { std::memset(&memo, 0, sizeof memo); }

MemoOwner::~MemoOwner() { ACAPI_DisposeElemMemoHdls(&memo); }

MorphCreated CreateMorph(const GS::UniString& title, API_Element& element, API_ElementMemo& memo)
{
    MorphCreated created{APINULLGuid, false};
    ContextSensitive_Command(title, [&]() -> int {
        const ContextGuard guard(1);
        const GSErrCode err = ACAPI_Element_Create(&element, &memo);
        if (err != NoError)
            WriteReport_utf8_Alert(ErrToString(err));
        // Recorded whether or not the creation succeeded: ran means only that the body ran.
        created = {element.header.guid, true};
        // Always 0, so a failed creation does not change the command's result.
        return 0;
    });
    return created;
}

}  // namespace zarvo
