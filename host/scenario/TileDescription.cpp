/*
 * Describes an object for an output event in two forms: JSON data that always holds the full
 * state, built by AddData, and text lines at indent levels 1 and 2. DescribeObject writes a record
 * line, then the shown scalar parameters joined on one line, then each shown array by its size and
 * rows. DescribeObjectChanges pairs the parameters of two states by name and turn through
 * PairParameters. It lists in "changed" every field whose value differs, but writes text only
 * where the formatted form differs. Its `shown` count can therefore stay zero, which gives the
 * line "nothing shown changed". Only parameters whose names begin with "zp_" take part in either
 * form.
 */
#include "scenario/TileDescription.hpp"

#include "GSRoot.hpp"
#include "sim/Library.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace scenario {
namespace {

using Row = std::vector<double>;

// When the library has no part of this index, the name falls back to "#" plus the index, e.g.
// index 12 gives "#12".
std::string PartName(Int32 libInd)
{
    const sim::Library::PartSpec* part = sim::Library::FindPart(libInd);
    if (part == nullptr)
        return "#" + std::to_string(libInd);
    return GS::UniString(part->documentName).ToUtf8();
}

// The name field is a fixed-size array that need not end in a zero, so strnlen keeps the read
// within the array.
std::string NameOf(const sim::StoredParam& p) { return std::string(p.record.name, strnlen(p.record.name, sizeof p.record.name)); }

// The add-on's own parameters; the part's others are not shown.
bool IsShown(const sim::StoredParam& p) { return NameOf(p).compare(0, 3, "zp_") == 0; }

bool IsArray(const sim::StoredParam& p) { return p.record.typeMod == API_ParArray; }
// A text value is a non-array CString; an array of strings counts as an array here and is read
// through `array`.
bool IsText(const sim::StoredParam& p) { return !IsArray(p) && p.record.typeID == APIParT_CString; }

std::string TextOf(const sim::StoredParam& p)
{
    // Reads the UTF-16 value up to its first zero unit, then converts it to UTF-8.
    const std::u16string units(p.record.value.uStr, std::char_traits<char16_t>::length(p.record.value.uStr));
    return GS::UniString(units).ToUtf8();
}

std::vector<Row> Rows(const sim::StoredParam& p)
{
    // dim2 is the row width; clamping it to at least 1 keeps `at += columns` moving when dim2 is 0
    // or negative. For example, 7 values with dim2 3 give rows of 3, 3 and 1 values, the last one
    // short.
    const std::size_t columns = std::size_t(std::max<Int32>(p.record.dim2, 1));
    std::vector<Row> rows;
    for (std::size_t at = 0; at < p.array.size(); at += columns)
        rows.emplace_back(p.array.begin() + std::ptrdiff_t(at),
                          p.array.begin() + std::ptrdiff_t(std::min(at + columns, p.array.size())));
    return rows;
}

// Changed rows are found by comparing this text, so a difference below FormatNumber's precision
// does not show.
std::string RowText(const Row& row)
{
    std::string text;
    for (std::size_t c = 0; c < row.size(); ++c)
        text += (c ? " " : "") + FormatNumber(row[c]);
    return text;
}

std::string SizeText(const sim::StoredParam& p)
{
    return std::to_string(p.record.dim1) + " x " + std::to_string(p.record.dim2);
}

// A missing side reads "none", text is quoted, and any other value is formatted from its real.
std::string ScalarText(const sim::StoredParam* p)
{
    if (p == nullptr)
        return "none";
    return IsText(*p) ? Quote(TextOf(*p)) : FormatNumber(p->record.value.real);
}

// NaN is unequal to itself; counting two NaNs as the same keeps an unchanged NaN out of "changed".
bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameRow(const Row& a, const Row& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameNumber);
}

bool SameArray(const sim::StoredParam& a, const sim::StoredParam& b)
{
    // SameRow also compares sizes, so arrays with equal dims but different stored value counts
    // differ.
    return a.record.dim1 == b.record.dim1 && a.record.dim2 == b.record.dim2 && SameRow(a.array, b.array);
}

// A missing parameter equals only another missing one, an array never equals a scalar, and text
// never equals a number.
bool SameValue(const sim::StoredParam* a, const sim::StoredParam* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (IsArray(*a) || IsArray(*b))
        return IsArray(*a) && IsArray(*b) && SameArray(*a, *b);
    if (IsText(*a) || IsText(*b))
        return IsText(*a) && IsText(*b) && TextOf(*a) == TextOf(*b);
    return SameNumber(a->record.value.real, b->record.value.real);
}

// Each ring becomes a list of its points in the tile's own frame.
Node RingsNode(const std::vector<TileRing>& rings)
{
    Node list = Node::List();
    for (const TileRing& ring : rings) {
        Node& points = list.Append(Node::List());
        for (const API_Coord& c : ring)
            points.Append(Node::Point(c));
    }
    return list;
}

// Gives a null Node when the kind is unknown or TilePlacementOf finds no story; otherwise it gives
// each ring's points in project coordinates.
Node PlacedRingsNode(const sim::StoredElement& object, const std::vector<TileRing>& rings,
                     std::optional<TileKind> kind)
{
    const std::optional<TilePlacement> placement = kind ? TilePlacementOf(object, *kind) : std::nullopt;
    if (!placement)
        return Node();
    Node list = Node::List();
    for (const TileRing& ring : rings) {
        Node& points = list.Append(Node::List());
        for (const API_Coord3D& c : PlaceTileRing(ring, *placement))
            points.Append(Node::Point(c));
    }
    return list;
}

// The JSON form: the whole state.
void AddData(Event& e, const sim::StoredElement& object, std::optional<TileKind> kind)
{
    const API_ObjectType& r = object.record.object;
    e.data.Set("part", PartName(r.libInd));
    e.data.Set("position", Node::Point(r.pos));
    e.data.Set("level", r.level);
    e.data.Set("angle", r.angle);
    Node values = Node::Object();
    // Arrays become lists of rows, split by the same Rows as the text, so the JSON rows match the
    // printed ones.
    for (const sim::StoredParam& p : object.params) {
        if (!IsShown(p))
            continue;
        if (IsArray(p)) {
            Node rows = Node::List();
            for (const Row& row : Rows(p)) {
                Node& cells = rows.Append(Node::List());
                for (double v : row)
                    cells.Append(Node::Number(v));
            }
            values.Set(NameOf(p), std::move(rows));
        } else if (IsText(p)) {
            values.Set(NameOf(p), TextOf(p));
        } else {
            values.Set(NameOf(p), p.record.value.real);
        }
    }
    e.data.Set("parameters", std::move(values));
    // zp_coords also starts with "zp_", so its values appear both under "parameters" and, split by
    // SplitTileRings, under "rings".
    const std::vector<TileRing> rings = TileRingsOf(object);
    e.data.Set("rings", RingsNode(rings));
    e.data.Set("placedRings", PlacedRingsNode(object, rings, kind));
}

// Every row goes at indent 2, under the size line its caller writes at indent 1.
void AddRows(Event& e, const sim::StoredParam& p)
{
    for (const Row& row : Rows(p))
        e.Line(RowText(row), 2);
}

// The shown parameters of both states, paired by name (and by turn among
// parameters of one name): the later state's order, then those it lost.
struct ParamPair {
    std::string name;
    const sim::StoredParam* before = nullptr;
    const sim::StoredParam* after = nullptr;
};

// Example: before zp_a, zp_a, zp_b and after zp_a, zp_c give (zp_a: first, after), (zp_c: none,
// after), then the leftovers (zp_a: second, none) and (zp_b: none, none-after).
std::vector<ParamPair> PairParameters(const sim::StoredParams& before, const sim::StoredParams& after)
{
    std::map<std::string, std::vector<const sim::StoredParam*>> earlier;
    for (const sim::StoredParam& p : before)
        if (IsShown(p))
            earlier[NameOf(p)].push_back(&p);
    std::map<std::string, std::size_t> taken;
    std::vector<ParamPair> pairs;
    for (const sim::StoredParam& p : after) {
        if (!IsShown(p))
            continue;
        const std::string name = NameOf(p);
        // Counts the after-parameters of this name paired so far, so the k-th after-parameter of a
        // name meets the k-th before-parameter of that name.
        std::size_t& turn = taken[name];
        const auto& same = earlier[name];
        pairs.push_back(ParamPair{name, turn < same.size() ? same[turn] : nullptr, &p});
        ++turn;
    }
    // Leftovers follow the map's sorted name order, not the order of `before`; a name met only in
    // `after` has an empty list here and adds nothing.
    for (const auto& [name, same] : earlier)
        for (std::size_t turn = taken[name]; turn < same.size(); ++turn)
            pairs.push_back(ParamPair{name, same[turn], nullptr});
    return pairs;
}

bool SameSize(const sim::StoredParam& a, const sim::StoredParam& b)
{
    return a.record.dim1 == b.record.dim1 && a.record.dim2 == b.record.dim2 && a.array.size() == b.array.size();
}

// The array's change as shown: false when it does not show (a change below
// the shown precision).
bool AddArrayChange(Event& e, const ParamPair& pair)
{
    const sim::StoredParam* before = pair.before;
    const sim::StoredParam* after = pair.after;
    // Row-by-row output needs both sides to be arrays of equal dims and value count; any other
    // pair is shown whole on one line.
    if (before != nullptr && after != nullptr && IsArray(*before) && IsArray(*after) && SameSize(*before, *after)) {
        const std::vector<Row> old = Rows(*before);
        const std::vector<Row> now = Rows(*after);
        std::vector<std::string> lines;
        // Rows depends only on dim2 and the value count, and SameSize made both equal, so `old`
        // and `now` have the same number of rows.
        for (std::size_t r = 0; r < now.size(); ++r)
            if (RowText(old[r]) != RowText(now[r]))
                lines.push_back("row " + std::to_string(r + 1) + ": " + RowText(old[r]) + " -> " + RowText(now[r]));
        // Every row formats alike, so nothing is written and the caller does not count this change
        // as shown.
        if (lines.empty())
            return false;
        e.Line(pair.name + ": " + SizeText(*after), 1);
        for (std::string& line : lines)
            e.Line(std::move(line), 2);
        return true;
    }
    // An array side shows as its size and a scalar side as its value, e.g. "zp_x: 2 x 3 -> none".
    auto size = [](const sim::StoredParam* p) {
        return p == nullptr ? std::string("none") : IsArray(*p) ? SizeText(*p) : ScalarText(p);
    };
    e.Line(pair.name + ": " + size(before) + " -> " + size(after), 1);
    // After a change of shape, all the new rows follow; a removed array shows no rows.
    if (after != nullptr && IsArray(*after))
        AddRows(e, *after);
    return true;
}

// Items are joined by ", ", with nothing before the first item.
void Join(std::string& line, const std::string& item) { line += (line.empty() ? "" : ", ") + item; }

}  // namespace

// JSON first, then the text: the record line, one line of scalars, then each array with its rows.
void DescribeObject(Event& e, const sim::StoredElement& object, std::optional<TileKind> kind)
{
    AddData(e, object, kind);
    const API_ObjectType& r = object.record.object;
    e.Line("part " + Quote(PartName(r.libInd)) + ", position " + FormatPoint(r.pos) + ", level " +
               FormatNumber(r.level) + ", angle " + FormatNumber(r.angle),
           1);
    // Scalars keep the parameters' order on one line, e.g. zp_a 1, zp_b "x".
    std::string scalars;
    for (const sim::StoredParam& p : object.params)
        if (IsShown(p) && !IsArray(p))
            Join(scalars, NameOf(p) + " " + ScalarText(&p));
    if (!scalars.empty())
        e.Line(scalars, 1);
    for (const sim::StoredParam& p : object.params) {
        if (!IsShown(p) || !IsArray(p))
            continue;
        e.Line(NameOf(p) + ": " + SizeText(p), 1);
        AddRows(e, p);
    }
}

void DescribeObjectChanges(Event& e, const sim::StoredElement& before, const sim::StoredElement& after,
                           std::optional<TileKind> kind, const ProjectDescription& project)
{
    // The JSON holds the later state; `before` only decides "changed" and the text.
    AddData(e, after, kind);
    // The JSON names every field whose value differs; the text shows those
    // whose shown form differs.
    Node changed = Node::List();
    std::size_t shown = 0;
    std::string record;
    // A field whose value differs always enters "changed", but enters the text and `shown` only
    // when its formatted old and new forms differ, e.g. two levels that format alike.
    auto change = [&](const char* field, bool same, const std::string& from, const std::string& to) {
        if (same)
            return;
        changed.Append(Node::Text(field));
        if (from != to) {
            Join(record, std::string(field) + " " + from + " -> " + to);
            ++shown;
        }
    };
    const API_ObjectType& a = before.record.object;
    const API_ObjectType& b = after.record.object;
    // The story is compared by index and shown by the project's name for it.
    const short storyBefore = before.record.header.floorInd;
    const short storyAfter = after.record.header.floorInd;
    change("story", storyBefore == storyAfter, Quote(project.StoryName(storyBefore)),
           Quote(project.StoryName(storyAfter)));
    change("part", a.libInd == b.libInd, Quote(PartName(a.libInd)), Quote(PartName(b.libInd)));
    // The position counts as the same only when both coordinates are.
    change("position", SameNumber(a.pos.x, b.pos.x) && SameNumber(a.pos.y, b.pos.y), FormatPoint(a.pos),
           FormatPoint(b.pos));
    change("level", SameNumber(a.level, b.level), FormatNumber(a.level), FormatNumber(b.level));
    change("angle", SameNumber(a.angle, b.angle), FormatNumber(a.angle), FormatNumber(b.angle));
    if (!record.empty())
        e.Line(record, 1);

    std::string scalars;
    std::vector<const ParamPair*> arrays;
    // `arrays` points into `pairs`, which lives to the end of this function.
    const std::vector<ParamPair> pairs = PairParameters(before.params, after.params);
    for (const ParamPair& pair : pairs) {
        if (SameValue(pair.before, pair.after))
            continue;
        changed.Append(Node::Text(pair.name));
        // Any pair with an array on either side, including array against scalar or against none,
        // goes to AddArrayChange.
        if ((pair.before != nullptr && IsArray(*pair.before)) || (pair.after != nullptr && IsArray(*pair.after))) {
            arrays.push_back(&pair);
        } else if (ScalarText(pair.before) != ScalarText(pair.after)) {
            Join(scalars, pair.name + " " + ScalarText(pair.before) + " -> " + ScalarText(pair.after));
            ++shown;
        }
    }
    if (!scalars.empty())
        e.Line(scalars, 1);
    // Array changes follow the scalars line, each adding 1 to `shown` only when something showed.
    for (const ParamPair* pair : arrays)
        shown += AddArrayChange(e, *pair) ? 1 : 0;
    if (shown == 0)
        e.Line("nothing shown changed", 1);
    // "changed" is set last, after every field and parameter has been appended.
    e.data.Set("changed", std::move(changed));
}

}  // namespace scenario
