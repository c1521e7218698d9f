// The add-on in-process on a fresh simulated host (no test may leave host
// memory behind), with the tile library parts and readers of what tiles hold.
#pragma once

#include "ACAPI_AddOn.h"
#include "ACAPI_Elements.h"
#include "ACAPI_Undo.h"
#include "APIdefs_Elements.h"
#include "BM.hpp"
#include "Resources/ResourceIds.h"
#include "TPolygon/TPolygon.h"
#include "geometry/element/Wall.h"
#include "operation/TileCreation.h"
#include "sim/AddOn.hpp"
#include "sim/Builder.hpp"
#include "sim/ElementRules.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Linking.hpp"
#include "sim/Memory.hpp"
#include "sim/Observers.hpp"
#include "sim/Report.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"
#include "support/addon_fixture.h"
#include "support/tile_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tiles_test {

// Per-axis tolerance for Near, SameCoords and SameRows.
constexpr double kTol = 1e-6;

// One zp_coords row: a flag, then x and y. FaceRows uses flag 0 for a vertex and -1 for the repeat
// that closes a ring.
struct Row {
    double flag;
    double x;
    double y;
};

class TilesFixture : public testsupport::AddOnInProcessTest {
protected:
    // Loads both tile parts and a part that is no tile.
    void LoadTileLibrary()
    {
        // Part indices are kept so tests can compare a tile's libInd with them.
        wallPart = sim::Library::AddLoadedPart(testsupport::WallTilePart());
        slabPart = sim::Library::AddLoadedPart(testsupport::SlabTilePart());
        otherPart = sim::Library::AddLoadedPart(testsupport::OtherPart());
    }

    static GSErrCode InCommand(const std::function<void()>& body)
    {
        // The lambda always returns NoError, so the result reflects only the host's
        // undoable-command handling. The body's own outcome shows in host state and in assertions.
        return ACAPI_CallUndoableCommand("Plivet API Function", [&body] {
            body();
            return GSErrCode(NoError);
        });
    }

    static std::string Message(Int32 index)
    {
        // An unknown index gives "<missing>", so a wrong message index fails visibly rather than
        // matching an empty string.
        return sim::Resources::String(module, PlivetRes::Messages, index).value_or("<missing>");
    }
    // The report lines, each with its alert flag.
    static std::vector<std::string> ReportTexts()
    {
        std::vector<std::string> texts;
        for (const sim::ReportLine& line : sim::Report::Lines())
            texts.push_back(line.alert ? line.text : "(no alert) " + line.text);
        return texts;
    }

    // The live tile objects in creation order.
    static std::vector<API_Guid> Tiles()
    {
        std::vector<API_Guid> tiles;
        // Any live element of object type counts, in the host's order of live elements.
        for (const API_Guid& guid : sim::Elements::AllLive())
            if (sim::Elements::TypeOf(sim::Elements::Find(guid)->record) == API_ObjectID)
                tiles.push_back(guid);
        return tiles;
    }
    static const sim::StoredParam* Param(const API_Guid& tile, const std::string& name)
    {
        const sim::StoredElement* element = sim::Elements::Find(tile);
        // A deleted or unknown element yields no parameter.
        if (element == nullptr)
            return nullptr;
        for (const sim::StoredParam& p : element->params)
            if (name == p.record.name)
                return &p;
        return nullptr;
    }
    static double Real(const API_Guid& tile, const std::string& name)
    {
        const sim::StoredParam* p = Param(tile, name);
        // A missing parameter reads as -12345 so that expectations on it fail.
        return p != nullptr ? p->record.value.real : -12345.0;
    }
    static std::vector<Row> CoordRows(const API_Guid& tile)
    {
        std::vector<Row> rows;
        const sim::StoredParam* p = Param(tile, "zp_coords");
        if (p == nullptr)
            return rows;
        // zp_coords is dim1 rows of 3 reals stored flat; the loop takes only whole triples.
        EXPECT_EQ(p->record.dim2, 3);
        EXPECT_EQ(p->array.size(), std::size_t(p->record.dim1) * 3);
        for (std::size_t r = 0; r + 2 < p->array.size(); r += 3)
            rows.push_back({p->array[r], p->array[r + 1], p->array[r + 2]});
        return rows;
    }
    // The flags of the link from `from` to `to`, or -1 when there is none.
    static long LinkFlags(const API_Guid& from, const API_Guid& to)
    {
        // The first link in that direction counts; a link the other way does not match.
        for (const sim::Linking::Link& link : sim::Linking::All())
            if (link.from == from && link.to == to)
                return long(link.flags);
        return -1;
    }

    // Part indices stay 0 until LoadTileLibrary runs.
    Int32 wallPart = 0;
    Int32 slabPart = 0;
    Int32 otherPart = 0;
};

// A slab polygon memo made by hand: each ring closed by a repeat of its first
// point, coordinates from index 1; its handles are freed with the object.
class SlabMemo {
public:
    explicit SlabMemo(const std::vector<std::vector<API_Coord>>& rings, const std::vector<API_PolyArc>& arcs = {})
    {
        std::memset(static_cast<void*>(&memo), 0, sizeof memo);
        // Index 0 holds a placeholder, since coordinates count from 1. One four-point ring gives
        // coords of size 6 (placeholder, 4 points, closing repeat) and ends {0, 5}.
        std::vector<API_Coord> coords{{0, 0}};
        std::vector<Int32> ends{0};
        for (const auto& ring : rings) {
            coords.insert(coords.end(), ring.begin(), ring.end());
            // An empty ring gets no closing point, so its end repeats the previous end.
            if (!ring.empty())
                coords.push_back(ring.front());
            ends.push_back(Int32(coords.size() - 1));
        }
        memo.coords = Copy(coords);
        memo.pends = Copy(ends);
        // parcs stays null when there are no arcs.
        if (!arcs.empty())
            memo.parcs = Copy(arcs);
    }
    // Copying is deleted so the memo's handles are disposed exactly once.
    ~SlabMemo() { ACAPI_DisposeElemMemoHdls(&memo); }
    SlabMemo(const SlabMemo&) = delete;
    SlabMemo& operator=(const SlabMemo&) = delete;

    template <typename T>
    static T** Copy(const std::vector<T>& items)
    {
        // A cleared handle sized for the items; with no items it is an empty handle.
        auto handle = reinterpret_cast<T**>(BMAllocateHandle(Int32(items.size() * sizeof(T)), ALLCLEAR, 0));
        if (!items.empty())
            std::memcpy(*handle, items.data(), items.size() * sizeof(T));
        return handle;
    }

    API_ElementMemo memo;
};

// The zp_coords rows the wall's face of that side gives.
inline std::vector<std::vector<Row>> FaceRows(const API_Guid& wall, zarvo::Face_Query_Side side)
{
    zarvo::Wall model(wall);
    std::vector<std::vector<Row>> result;
    // Each polygon of the face, in the face's local frame, becomes one row list: contour first,
    // then each hole.
    for (const TPolygon& outline : GetClassPolygons(model.GetFace(side, zarvo::FaceLocalFrame, false))) {
        std::vector<Row> rows;
        auto add = [&rows](const TPolygon::Ring& ring) {
            for (const API_Coord& v : ring)
                rows.push_back({0, v.x, v.y});
            // Closes the ring with a repeat of its first vertex, flagged -1.
            rows.push_back({-1, ring[0].x, ring[0].y});
        };
        add(outline.contour);
        for (const TPolygon::Ring& hole : outline.holes)
            add(hole);
        result.push_back(rows);
    }
    return result;
}
inline ::testing::AssertionResult SameRows(const std::vector<Row>& a, const std::vector<Row>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " rows, want " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].flag != b[i].flag || std::fabs(a[i].x - b[i].x) > kTol || std::fabs(a[i].y - b[i].y) > kTol)
            return ::testing::AssertionFailure() << "row " << i << " differs";
    return ::testing::AssertionSuccess();
}

inline std::vector<API_Coord> Ring(const TPolygon::Ring& ring) { return {ring.begin(), ring.end()}; }

inline bool Near(const API_Coord& a, const API_Coord& b, double tol = kTol)
{
    // A per-axis check, so the allowed region is a square and not a circle.
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

inline ::testing::AssertionResult SameCoords(const std::vector<API_Coord>& actual,
                                             const std::vector<API_Coord>& expected, double tol = kTol)
{
    auto text = [](const std::vector<API_Coord>& ring) {
        std::string s;
        for (const API_Coord& c : ring)
            s += "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") ";
        return s;
    };
    // Lists must match point by point in order; the same ring with a different start point fails.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = Near(actual[i], expected[i], tol);
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << text(actual) << "\nwant " << text(expected);
}

}  // namespace tiles_test
