// The steps every morph the library creates goes through: the morph tool's
// defaults, a body built through the host's body calls, and the creation in
// an undoable command of its own (or directly inside one already open).
#pragma once

#include "ACAPI_Body.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

namespace zarvo {

// A morph record with the morph tool's defaults. When the host refuses them
// the alert "ACAPI_Element_GetDefaults (morph)" is shown and std::logic_error
// carrying the error's name is thrown.
API_Element MorphDefaults();

// A body under construction, released by FinishInto or at the end of its
// scope (also when an exception passes). The add calls pass their host
// error on unexamined: they answer the identifier the host gave, 0 when it
// gave none.
class MorphBody {
public:
    // When the host gives no body, the alert "bodyData == nullptr" is shown
    // and std::logic_error carrying "NoError" (the defaults' result) is thrown.
    MorphBody();
    ~MorphBody();
    MorphBody(const MorphBody&) = delete;
    MorphBody& operator=(const MorphBody&) = delete;

    UInt32 AddVertex(const API_Coord3D& point);
    Int32 AddEdge(UInt32 startVertex, UInt32 endVertex);
    Int32 AddPolyNormal(const API_Coord3D& normal);
    // Signed edge identifiers, loops separated by a single 0; normal 0: none.
    UInt32 AddPolygon(const GS::Array<Int32>& edges, Int32 normal, const API_OverriddenAttribute& material);

    // Hands the finished body to the memo's morph body and material table,
    // then releases the body under construction.
    void FinishInto(API_ElementMemo& memo);

private:
    void Dispose();
    void* data = nullptr;
};

// The memo's handles (and its morph body) released at the end of its scope.
class MemoOwner {
public:
    MemoOwner();
    ~MemoOwner();
    MemoOwner(const MemoOwner&) = delete;
    MemoOwner& operator=(const MemoOwner&) = delete;
    API_ElementMemo& Get() { return memo; }

private:
    API_ElementMemo memo;
};

// Creates the morph through zarvo::ContextSensitive_Command under the title,
// with the context state 1 while the creation runs. A refused creation shows
// the error's name as an alert. Answers the GUID the record's header holds
// after the attempt, and whether the command body ran at all (a command the
// host refuses runs nothing).
struct MorphCreated {
    API_Guid guid;
    bool ran;
};
MorphCreated CreateMorph(const GS::UniString& title, API_Element& element, API_ElementMemo& memo);

}  // namespace zarvo
