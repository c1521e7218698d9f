// The host's rules of a slab's outline: rings judged with their arcs drawn,
// each refusal saying which ring or arc and why.
#include "APIdefs_Errors.h"
#include "sim/Validity.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Rings = std::vector<std::vector<API_Coord>>;

// A 4 by 4 square, its points running counter-clockwise from the origin; most cases use it as the
// outline.
const std::vector<API_Coord> kSquare{{0, 0}, {4, 0}, {4, 4}, {0, 4}};

// An arc on the edge from vertex `vertex` of the first ring, as the memo numbers it.
API_PolyArc Arc(Int32 vertex, double angle) { return API_PolyArc{vertex + 1, vertex + 2, angle}; }

// An axis-parallel square with its lower left corner at (x0, y0), in the same order as kSquare;
// Square(1, 1, 2) spans (1, 1) to (3, 3) and lies inside kSquare as a hole.
std::vector<API_Coord> Square(double x0, double y0, double side)
{
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

}  // namespace

TEST(OutlineRules, AcceptSimpleRingsAndRefuseTheRestSayingWhich)
{
    // 10001 points on a circle of radius 100, one more than the 10000 a slab may have, so the "too
    // many points" case is refused.
    std::vector<API_Coord> many;
    for (int i = 0; i < 10001; ++i)
        many.push_back({std::cos(i * 6.283185307179586 / 10001) * 100, std::sin(i * 6.283185307179586 / 10001) * 100});
    // Each case names its rings, its arcs and the expected refusal text. item is the index of the
    // ring or arc the refusal names, or -1 when it names none. For example, Arc(2, 3.14159)
    // becomes {3, 4, angle}, the edge from a three-point ring's last point back to its first, so
    // the arc closes the straight line. Arc(1, 0.5) twice puts two arcs on one edge, and the
    // refusal names the second arc, item 1.
    const struct {
        const char* name;
        Rings rings;
        std::vector<API_PolyArc> arcs;
        std::string why;  // empty: accepted
        int item;
    } cases[] = {
        {"a square", {kSquare}, {}, "", -1},
        {"a square with a hole", {kSquare, Square(1, 1, 2)}, {}, "", -1},
        {"points on a line closed by an arc", {{{0, 0}, {1, 0}, {2, 0}}}, {Arc(2, 3.14159)}, "", -1},
        {"an arc bulging out", {kSquare}, {Arc(0, 3)}, "", -1},
        {"points on a line", {{{0, 0}, {1, 0}, {2, 0}}}, {}, "the outline encloses no area: its points lie on one line", 0},
        {"a point twice", {{{0, 0}, {4, 0}, {4, 0}, {0, 4}}}, {},
         "an edge of a ring is at least 0.00001 m long (a ring does not repeat a point)", 0},
        {"a spike folding back", {{{0, 0}, {4, 0}, {2, 0}, {2, 3}}}, {}, "the outline crosses or touches itself", 0},
        {"a bow tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}, {}, "the outline crosses or touches itself", 0},
        {"a hole equal to the outline", {kSquare, kSquare}, {}, "hole 1 crosses or touches the outline", 1},
        {"a hole touching the outline", {kSquare, {{0, 0}, {2, 1}, {1, 2}}}, {}, "hole 1 crosses or touches the outline",
         1},
        {"holes crossing", {kSquare, Square(1, 1, 2), Square(2, 2, 1.5)}, {}, "hole 2 crosses or touches hole 1", 2},
        {"a hole outside", {kSquare, Square(5, 5, 1)}, {}, "hole 1 lies outside the outline", 1},
        {"a hole in a hole", {kSquare, Square(0.5, 0.5, 3), Square(1, 1, 1)}, {}, "hole 2 lies inside hole 1", 2},
        {"a ring past the model space", {Square(99999, 0, 2)}, {},
         "beyond the model space: coordinates, levels and offsets lie within 100000 m of 0", 0},
        {"an arc of nearly a full turn", {kSquare}, {Arc(0, 6.2831853)}, "the arc leaves the model space", 0},
        {"an arc of a full turn", {kSquare}, {Arc(0, 6.2831853071795865)}, "an arc angle is less than a full turn", 0},
        {"two arcs on one edge", {kSquare}, {Arc(1, 0.5), Arc(1, 0.5)}, "an edge has one arc at most", 1},
        {"an arc across a ring's end", {kSquare, Square(1, 1, 2)}, {API_PolyArc{5, 6, 0.5}},
         "an arc runs from a point of a ring to the ring's next point", 0},
        {"too many points", {many}, {}, "an outline has at most 10000 points, arcs drawn as chords of 10 degrees", -1},
        {"no ring", {}, {}, "a slab has an outline", -1},
        {"a ring of two points", {kSquare, {{1, 1}, {2, 2}}}, {}, "a ring is a list of at least three points", 1},
    };
    // SCOPED_TRACE adds the case name to each failure message, so a failing row can be told from
    // the rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::Validity::Refusal refusal = sim::Validity::SlabRings(c.rings, c.arcs);
        EXPECT_EQ(refusal.why, c.why);
        // Code and item are checked only for refusals; an accepted case has only the empty text to
        // match.
        if (!c.why.empty()) {
            EXPECT_EQ(refusal.code, APIERR_BADPOLY);
            EXPECT_EQ(refusal.item, c.item);
        }
    }
}
