/*
 * Reads a scenario's JSON "project" member into a ProjectDescription, then builds it in the
 * simulated host. Reader goes through the members in a fixed order: stories, composites, parts,
 * walls, openings, slabs, roofs and columns. Each element kind can refer only to names read before
 * it, such as a story, a composite or a wall. Every value is checked against the host's rules
 * through sim::Validity, and a breach is raised as a ScenarioError at the JSON line it concerns.
 * BuildProject creates the stories, composites, parts and elements in the same order, and records
 * each element's scenario name against the GUID the host gives it.
 */
#include "scenario/ProjectDescription.hpp"

#include "GSRoot.hpp"
#include "scenario/Action.hpp"
#include "sim/Model.hpp"
#include "sim/Stories.hpp"
#include "sim/Validity.hpp"

#include <algorithm>
#include <set>

namespace scenario {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The scenario's member for a field of the host's rules.
std::string MemberOf(const std::string& field)
{
    // The host's rules name wall ends "begC" and "endC", but the scenario calls them "from" and
    // "to". Any other field name is the same in both.
    return field == "begC" ? "from" : field == "endC" ? "to" : field;
}

// Refuses what breaks a rule of the host's, at the member it concerns (or,
// for an item of a list member, at that item).
void Refuse(Args& a, const sim::Validity::Refusal& refusal)
{
    if (!refusal)
        return;
    const std::string member = MemberOf(refusal.field);
    const JsonValue* list = a.Raw(member);
    // The error points at the list item only when the member is a list and the refusal's item
    // index falls inside it. For example, a refusal of item 1 of "rings" is reported at the second
    // ring's line; otherwise it is reported at the member.
    if (list != nullptr && list->IsArray() && refusal.item >= 0 && std::size_t(refusal.item) < list->items.size())
        throw ScenarioError(list->items[std::size_t(refusal.item)].line, member, refusal.why);
    a.Fail(member, refusal.why);
}

class Reader {
public:
    explicit Reader(const JsonValue& project) : project(project) {}

    ProjectDescription Read()
    {
        // Unknown members are refused before anything is read, and CheckAllRead afterwards runs
        // against this same list. The order of the calls below matters: stories come before every
        // element so StoryOf can resolve a name, composites come before walls, and walls come
        // before openings.
        Args top(project, "project",
                 {"lowestStory", "stories", "composites", "parts", "walls", "windows", "doors", "openings", "slabs",
                  "roofs", "columns"});
        top.RefuseUnknown();
        ReadStories(top);
        ReadList(top, "composites", {"name", "skins"}, [&](Args& a) { ReadComposite(a); });
        ReadList(top, "parts", {"name", "id", "a", "b", "parameters"}, [&](Args& a) { ReadPart(a); });
        ReadList(top, "walls", WallMembers(), [&](Args& a) { ReadWall(a); });
        ReadList(top, "windows", OpeningMembers(), [&](Args& a) { ReadOpening(a, API_WindowID); });
        ReadList(top, "doors", OpeningMembers(), [&](Args& a) { ReadOpening(a, API_DoorID); });
        ReadList(top, "openings", OpeningMembers(), [&](Args& a) { ReadOpening(a, API_OpeningID); });
        ReadList(top, "slabs", {"name", "rings", "arcs", "level", "offsetFromTop", "thickness", "story"},
                 [&](Args& a) { ReadSlab(a); });
        ReadList(top, "roofs", {"name", "thickness", "story"}, [&](Args& a) { ReadSimple(a, API_RoofID); });
        ReadList(top, "columns", {"name", "at", "height", "story"}, [&](Args& a) { ReadSimple(a, API_ColumnID); });
        top.CheckAllRead();
        return std::move(spec);
    }

private:
    static std::vector<std::string> WallMembers()
    {
        return {"name",   "from",         "to",      "thickness", "offset",     "height",   "bottomOffset",
                "flipped", "story", "slantAlpha", "slantBeta", "arcAngle", "composite"};
    }
    static std::vector<std::string> OpeningMembers()
    {
        return {"name", "wall", "position", "width", "height", "sill"};
    }

    // Each item's members are checked before any is read, so that a misspelt
    // member is named rather than the one it was meant to be.
    template <typename Each>
    void ReadList(Args& top, const std::string& key, std::vector<std::string> members, Each each)
    {
        const JsonValue* list = top.Raw(key);
        if (list == nullptr)
            return;
        if (!list->IsArray())
            throw ScenarioError(list->line, key, "expected a list, found " + std::string(TypeName(list->type)));
        // "stories" gives "story"; any other key loses its last letter, so "walls" becomes "wall"
        // and "composites" becomes "composite".
        const std::string label = key == "stories" ? "story" : key.substr(0, key.size() - 1);
        for (const JsonValue& item : list->items) {
            if (!item.IsObject())
                throw ScenarioError(item.line, key, "expected an object for each " + label);
            Args a(item, label, members);
            a.RefuseUnknown();
            each(a);
            a.CheckAllRead();
        }
    }

    // Elements share one name set across walls, openings, slabs, roofs and columns. Composites and
    // parts each have their own set, so an element and a composite may share a name.
    std::string NewName(Args& a, std::set<std::string>& taken)
    {
        std::string name = a.Text("name");
        if (const std::string problem = NameProblem(name); !problem.empty())
            a.Fail("name", problem);
        if (!taken.insert(name).second)
            a.Fail("name", "the name " + Quote(name) + " is taken");
        return name;
    }

    short StoryOf(Args& a)
    {
        // Without a "story" member the element goes on story 0.
        if (!a.Has("story"))
            return 0;
        const std::string name = a.Text("story");
        auto it = storyIndex.find(name);
        if (it == storyIndex.end())
            a.Fail("story", "no story is named " + Quote(name));
        return it->second;
    }

    void ReadStories(Args& top)
    {
        // The lowest story defaults to 0 and must lie between -100 and 100.
        spec.lowestStory = short(top.Integer("lowestStory", -100, 100, 0));
        std::set<std::string> taken;
        std::vector<double> levels;
        ReadList(top, "stories", {"name", "level"}, [&](Args& a) {
            spec.stories.push_back({NewName(a, taken), a.Number("level")});
            levels.push_back(spec.stories.back().level);
        });
        if (spec.stories.empty())
            return;
        if (const sim::Validity::Refusal refusal = sim::Validity::Stories(spec.lowestStory, levels)) {
            // A refusal with no item index (negative) is reported at the first story. A "level"
            // refusal points at that story's level member, and any other at the story itself.
            const JsonValue& story = top.Raw("stories")->items[std::size_t(std::max(refusal.item, 0))];
            if (refusal.field == "level")
                throw ScenarioError(story.Find("level")->line, "level", refusal.why);
            throw ScenarioError(story.line, "stories", refusal.why);
        }
        // Stories are numbered upward from the lowest one. For example, with lowestStory -1, the
        // list [basement, ground, first] maps to -1, 0 and 1; StoryName maps these indices back.
        for (std::size_t i = 0; i < spec.stories.size(); ++i)
            storyIndex[spec.stories[i].name] = short(spec.lowestStory + int(i));
    }

    void ReadComposite(Args& a)
    {
        ProjectDescription::Composite c{NewName(a, compositeNames), {}};
        const JsonValue* skins = a.Raw("skins");
        if (skins == nullptr || !skins->IsArray() || skins->items.empty())
            a.Fail("skins", "a composite needs a list of skins");
        for (const JsonValue& item : skins->items) {
            if (!item.IsObject())
                throw ScenarioError(item.line, "skins", "expected an object for each skin");
            Args s(item, "skin", {"thickness", "core", "flags"});
            s.RefuseUnknown();
            const double thickness = s.Number("thickness");
            Refuse(s, sim::Validity::Length(thickness, "thickness"));
            // Skin flags default to 0, and "core": true adds the core bit on top of any given
            // flags.
            UInt16 flags = UInt16(s.Integer("flags", 0, 0xFFFF, 0));
            if (s.Boolean("core", false))
                flags = UInt16(flags | APICWallComp_Core);
            s.CheckAllRead();
            c.skins.push_back({flags, thickness});
        }
        // Composite indices start at 1, matching the indices BuildProject passes to AddComposite.
        compositeIndex[c.name] = Int32(spec.composites.size()) + 1;
        spec.composites.push_back(std::move(c));
    }

    void ReadPart(Args& a)
    {
        sim::Library::PartSpec part;
        part.documentName = GS::UniString(NewName(a, partNames)).Units();
        part.unId = a.Text("id");
        // Both sizes default to 1.
        part.a = a.Number("a", 1);
        part.b = a.Number("b", 1);
        if (const JsonValue* params = a.Raw("parameters")) {
            if (!params->IsObject())
                a.Fail("parameters", "expected an object of parameter values");
            for (std::size_t i = 0; i < params->keys.size(); ++i)
                part.params.push_back(Parameter(params->keys[i], params->items[i]));
        }
        spec.parts.push_back(std::move(part));
    }

    sim::StoredParam Parameter(const std::string& name, const JsonValue& v)
    {
        // A parameter name must have between 1 and API_NameLen bytes, counted in UTF-8 bytes of
        // the JSON text.
        if (name.empty() || name.size() > std::size_t(API_NameLen))
            throw ScenarioError(v.line, "parameters", "a parameter name has 1 to " + std::to_string(API_NameLen) +
                                                          " bytes");
        switch (v.type) {
            case JsonValue::Type::Number:
                return sim::RealParam(name, v.number);
            case JsonValue::Type::Bool:
                // A boolean is stored as a real value, 1 or 0, marked with the Boolean parameter
                // type.
                return sim::RealParam(name, v.boolean ? 1 : 0, APIParT_Boolean);
            case JsonValue::Type::String:
                return sim::StringParam(name, GS::UniString(v.text).Units());
            case JsonValue::Type::Array: {
                std::vector<double> values;
                std::size_t columns = 0;
                for (const JsonValue& row : v.items) {
                    // Every row must be a non-empty list with the same length as the first row.
                    // The cells are flattened row by row, so [[1,2],[3,4]] gives 2 rows, 2 columns
                    // and the values 1, 2, 3, 4. An empty outer list gives 0 rows and 0 columns.
                    if (!row.IsArray() || row.items.empty() || (columns != 0 && row.items.size() != columns))
                        throw ScenarioError(row.line, name, "an array parameter is a list of rows of equal length");
                    columns = row.items.size();
                    for (const JsonValue& cell : row.items)
                        values.push_back(NumberOf(cell, name));
                }
                return sim::ArrayParam(name, Int32(v.items.size()), Int32(columns), std::move(values));
            }
            default:
                throw ScenarioError(v.line, name, "a parameter is a number, a boolean, a string or a list of rows");
        }
    }

    void ReadWall(Args& a)
    {
        ProjectDescription::Wall w{NewName(a, elementNames), {}};
        sim::Build::WallSpec& s = w.spec;
        ReadWallShape(a, s);
        s.story = StoryOf(a);
        // The rules are checked against the wall's shape and story before any composite is
        // applied.
        Refuse(a, sim::Validity::Wall(sim::Build::WallRecord(s).wall));
        if (a.Has("composite")) {
            const std::string name = a.Text("composite");
            auto it = compositeIndex.find(name);
            if (it == compositeIndex.end())
                a.Fail("composite", "no composite is named " + Quote(name));
            // A composite replaces the wall's structure with the 1-based composite index read
            // earlier.
            s.structure = API_CompositeStructure;
            s.composite = it->second;
        }
        wallNames.insert(w.name);
        spec.walls.push_back(std::move(w));
    }

    void ReadOpening(Args& a, API_ElemTypeID type)
    {
        ProjectDescription::Opening o;
        o.name = NewName(a, elementNames);
        o.type = type;
        o.wall = a.Text("wall");
        o.wallLine = a.LineOf("wall");
        // Walls are all read before any opening, so any wall in the list can be named here, but a
        // slab, column or another opening cannot.
        if (wallNames.count(o.wall) == 0)
            a.Fail("wall", "no wall is named " + Quote(o.wall));
        o.position = a.Number("position");
        o.width = a.Number("width");
        o.height = a.Number("height");
        o.sill = a.Number("sill", 0);
        Refuse(a, sim::Validity::Opening(o.position, o.width, o.height, o.sill));
        spec.openings.push_back(std::move(o));
    }

    void ReadSlab(Args& a)
    {
        ProjectDescription::Slab s{NewName(a, elementNames), {}};
        // After the rings are read, each arc is checked against them, and then the record and the
        // polygon made from rings and arcs are checked together.
        s.spec.rings = RingsOf(a, "rings");
        if (const JsonValue* arcs = a.Raw("arcs")) {
            if (!arcs->IsArray())
                a.Fail("arcs", "expected a list of arcs");
            for (const JsonValue& item : arcs->items)
                s.spec.arcs.push_back(Arc(item, s.spec.rings));
        }
        s.spec.level = a.Number("level", 0);
        s.spec.offsetFromTop = a.Number("offsetFromTop", 0);
        // Defaults are level 0, offset from top 0 and thickness 0.2.
        s.spec.thickness = a.Number("thickness", 0.2);
        s.spec.story = StoryOf(a);
        Refuse(a, sim::Validity::Slab(sim::Build::SlabRecord(s.spec).slab,
                                      sim::Build::SlabPolygon(s.spec.rings, s.spec.arcs)));
        spec.slabs.push_back(std::move(s));
    }

    // {"ring": j, "vertex": i, "angle": a}: the edge from vertex i of ring j to
    // the next one is an arc, in the memo's numbering (from 1, each ring
    // closed by a repeat of its first point).
    API_PolyArc Arc(const JsonValue& item, const std::vector<std::vector<API_Coord>>& rings)
    {
        if (!item.IsObject())
            throw ScenarioError(item.line, "arcs", "expected an object for each arc");
        Args a(item, "arc", {"ring", "vertex", "angle"});
        a.RefuseUnknown();
        // Ring defaults to 0; the vertex has no default and must be an index within its ring.
        const long ring = a.Integer("ring", 0, long(rings.size()) - 1, 0);
        const long vertex = a.Integer("vertex", 0, long(rings[std::size_t(ring)].size()) - 1);
        const double angle = a.Number("angle");
        a.CheckAllRead();
        Int32 start = 1;
        // In the polygon numbering each earlier ring takes its size plus one index for its closing
        // repeat. For example, with rings of 4 and 3 points, ring 1 vertex 2 gives start 1 + 5 =
        // 6, so the arc runs from index 8 to 9.
        for (long j = 0; j < ring; ++j)
            start += Int32(rings[std::size_t(j)].size()) + 1;
        API_PolyArc arc{};
        arc.begIndex = start + Int32(vertex);
        arc.endIndex = arc.begIndex + 1;
        arc.arcAngle = angle;
        return arc;
    }

    void ReadSimple(Args& a, API_ElemTypeID type)
    {
        ProjectDescription::Simple e;
        e.name = NewName(a, elementNames);
        e.type = type;
        e.story = StoryOf(a);
        // `size` holds a column's height (default 3) or a roof's thickness (default 0.2); only a
        // column has an origin.
        if (type == API_ColumnID) {
            e.origin = a.Point("at");
            e.size = a.Number("height", 3);
            Refuse(a, sim::Validity::Point(e.origin, "at"));
            Refuse(a, sim::Validity::Length(e.size, "height"));
        } else {
            e.size = a.Number("thickness", 0.2);
            Refuse(a, sim::Validity::Length(e.size, "thickness"));
        }
        spec.others.push_back(std::move(e));
    }

    const JsonValue& project;
    ProjectDescription spec;
    std::map<std::string, short> storyIndex;
    std::map<std::string, Int32> compositeIndex;
    std::set<std::string> elementNames;
    std::set<std::string> compositeNames;
    std::set<std::string> partNames;
    std::set<std::string> wallNames;
};

}  // namespace

std::string ProjectDescription::StoryName(short index) const
{
    const int position = int(index) - int(lowestStory);
    // An index outside the described stories is written as its number.
    if (position >= 0 && std::size_t(position) < stories.size())
        return stories[std::size_t(position)].name;
    return std::to_string(index);
}

void ReadWallShape(Args& a, sim::Build::WallSpec& s)
{
    s.begC = a.Point("from");
    s.endC = a.Point("to");
    s.thickness = a.Number("thickness", 0.3);
    s.offset = a.Number("offset", 0);
    s.height = a.Number("height", 3);
    s.bottomOffset = a.Number("bottomOffset", 0);
    s.flipped = a.Boolean("flipped", false);
    // Both slants default to a right angle, and the arc angle defaults to 0.
    s.slantAlpha = a.Number("slantAlpha", kHalfPi);
    s.slantBeta = a.Number("slantBeta", kHalfPi);
    s.arcAngle = a.Number("arcAngle", 0);
}

ProjectDescription ReadProject(const JsonValue& project)
{
    if (!project.IsObject())
        throw ScenarioError(project.line, "project", "expected an object");
    return Reader(project).Read();
}

void BuildProject(const ProjectDescription& spec, Names& names)
{
    if (!spec.stories.empty()) {
        std::vector<double> levels;
        for (const auto& story : spec.stories)
            levels.push_back(story.level);
        // Stories are defined only when the description lists any.
        sim::Stories::Define(spec.lowestStory, levels);
    }
    for (std::size_t i = 0; i < spec.composites.size(); ++i)
        sim::Attributes::AddComposite(Int32(i) + 1, spec.composites[i].name, spec.composites[i].skins);
    for (const auto& part : spec.parts)
        sim::Library::AddLoadedPart(part);
    for (const auto& wall : spec.walls)
        names.Add(wall.name, sim::Build::Wall(wall.spec));
    for (const auto& o : spec.openings) {
        // The reader refused any opening whose wall was not a wall it had read, so this name is
        // already among those added in the loop above.
        const API_Guid wall = *names.Find(o.wall);
        API_Guid guid = o.type == API_WindowID ? sim::Build::Window(wall, o.position, o.width, o.height, o.sill)
                        : o.type == API_DoorID ? sim::Build::Door(wall, o.position, o.width, o.height, o.sill)
                                               : sim::Build::Opening(wall, o.position, o.width, o.height, o.sill);
        names.Add(o.name, guid);
    }
    for (const auto& slab : spec.slabs)
        names.Add(slab.name, sim::Build::Slab(slab.spec));
    for (const auto& e : spec.others)
        names.Add(e.name, e.type == API_RoofID ? sim::Build::Roof(e.story, e.size)
                                               : sim::Build::Column(e.origin, e.size, e.story));
}

}  // namespace scenario
