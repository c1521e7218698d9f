/*
 * Builds and compares canonical snapshots of the simulated project, and checks the links between
 * tiles and their hosts. DumpProject reads the element store, links, view options, library, Object
 * tool defaults and stories, and turns each thing into one keyed text entry, mostly hashes made by
 * Hash. Differences compares two dumps key by key and names elements through Named, which puts the
 * caller's names in place of GUID text. For element entries, ChangedParts reports only the labels
 * of the parts that differ. ConsistencyProblems works on the live link list on its own and does
 * not use a dump.
 */
#include "scenario/ProjectCheck.hpp"

#include "sim/ElementRules.hpp"
#include "sim/Elements.hpp"
#include "sim/Grouping.hpp"
#include "sim/Library.hpp"
#include "sim/Linking.hpp"
#include "sim/ProjectSettings.hpp"
#include "sim/Stories.hpp"

#include <cstdio>
#include <cstring>

namespace scenario {
namespace {

// FNV-1a over bytes: a dump entry holds hashes, not whole records.
class Hash {
public:
    Hash& Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // XOR the byte in and then multiply by the prime, in that order, for every byte; the
            // state carries over between calls, so chained calls hash the concatenation.
            value ^= bytes[i];
            value *= 0x100000001b3ULL;
        }
        return *this;
    }
    template <typename T>
    Hash& Vector(const std::vector<T>& items)
    {
        // The element count goes in ahead of the items, so moving an item from one vector to the
        // next one hashed changes the value even when the bytes are the same.
        const std::size_t n = items.size();
        Bytes(&n, sizeof n);
        return items.empty() ? *this : Bytes(items.data(), items.size() * sizeof(T));
    }
    std::string Text() const
    {
        char text[17];
        // Always 16 lowercase hex digits, zero-padded, so the entries stay a fixed width.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }

private:
    unsigned long long value = 0xcbf29ce484222325ULL;
};

std::string ParamsHash(const sim::StoredParams& params)
{
    Hash hash;
    // Each parameter's record and then its array, in list order, so reordering the parameters
    // changes the hash.
    for (const sim::StoredParam& p : params)
        hash.Bytes(&p.record, sizeof p.record).Vector(p.array);
    return hash.Text();
}

std::string ElementEntry(const API_Guid& guid, const sim::StoredElement& e)
{
    const sim::StoredPolygon& polygon = e.polygon;
    const API_Guid group = sim::Grouping::GroupOf(guid);
    // The parts are joined by "; " and each starts with its label, which is what ChangedParts
    // splits on. The first part holds the type together with the deleted, observed and locked
    // marks, so any change to a mark shows as the whole first part.
    return "type " + std::to_string(int(sim::Elements::TypeOf(e.record))) + (e.deleted ? ", deleted" : "") +
           (e.observed ? ", observed" : "") + (e.locked ? ", locked" : "") +
           "; record " + Hash().Bytes(&e.record, sizeof e.record).Text() + "; parameters " + ParamsHash(e.params) +
           "; polygon " + Hash().Vector(polygon.coords).Vector(polygon.pends).Vector(polygon.parcs).Text() +
           "; user data " + Hash().Vector(sim::Elements::UserDataBytes(guid)).Text() + "; group " + GuidText(group);
}

// The parts of an element entry that differ, by their labels.
std::string ChangedParts(const std::string& before, const std::string& after)
{
    auto split = [](const std::string& text) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits at every "; ". The text after the last separator is added as the final part, so a
        // text with no separator gives one part.
        for (std::size_t at; (at = text.find("; ", start)) != std::string::npos; start = at + 2)
            parts.push_back(text.substr(start, at - start));
        parts.push_back(text.substr(start));
        return parts;
    };
    const std::vector<std::string> a = split(before);
    const std::vector<std::string> b = split(after);
    std::string changed;
    // Only positions present in both are compared. A part beyond the shorter list is never
    // reported.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            changed += (changed.empty() ? "" : ", ") + (i == 0 ? b[i] : b[i].substr(0, b[i].rfind(' ')));
    return changed;
}

// "element {guid}" -> "element "south"", "link {a} {b}" -> "link "a" -> "b"".
std::string Named(const std::string& key, const NameOf& nameOf)
{
    std::string out;
    std::size_t start = 0;
    for (std::size_t open; (open = key.find('{', start)) != std::string::npos;) {
        const std::size_t close = key.find('}', open);
        // With an unclosed brace the substitution stops, and the rest of the key, from the last
        // closed brace on, is copied unchanged.
        if (close == std::string::npos)
            break;
        out += key.substr(start, open - start);
        API_Guid guid{};
        const std::string hex = key.substr(open + 1, close - open - 1);
        // Reads two hex digits per byte in memory order, the reverse of GuidText. A short hex text
        // leaves the remaining bytes zero.
        for (std::size_t i = 0; i < sizeof guid && 2 * i + 1 < hex.size(); ++i)
            reinterpret_cast<unsigned char*>(&guid)[i] =
                static_cast<unsigned char>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
        out += "\"" + nameOf(guid) + "\"";
        start = close + 1;
    }
    return out + key.substr(start);
}

bool IsTileFlag(UInt32 flags) { return flags >= 2 && flags <= 5; }

}  // namespace

const char* const kDeletedHost = " was deleted";

// The bytes are written in memory order as 32 lowercase hex digits inside braces.
std::string GuidText(const API_Guid& guid)
{
    std::string text = "{";
    char byte[3];
    for (std::size_t i = 0; i < sizeof guid; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", reinterpret_cast<const unsigned char*>(&guid)[i]);
        text += byte;
    }
    return text + "}";
}

ProjectDump DumpProject()
{
    ProjectDump dump;
    for (const auto& [guid, element] : sim::Elements::Store().elements)
        dump["element " + GuidText(guid)] = ElementEntry(guid, element);

    std::map<std::string, int> seen;
    Hash order;
    // Links between the same two elements share a key, so the second and later ones get " #2", "
    // #3" and so on. The "link order" hash covers whole link records in list order, so a
    // reordering with the same set of links still shows up.
    for (const sim::Linking::Link& link : sim::Linking::All()) {
        std::string key = "link " + GuidText(link.from) + " -> " + GuidText(link.to);
        if (int n = seen[key]++)
            key += " #" + std::to_string(n + 1);
        dump[key] = "flag " + std::to_string(link.flags);
        order.Bytes(&link, sizeof link);
    }
    dump["link order"] = order.Text();

    for (const sim::ProjectSettings::GlobalObject& object : sim::ProjectSettings::GlobalObjects())
        dump["view option " + GuidText(object.guid)] = "parameters " + ParamsHash(object.params);

    std::string folders;
    for (const std::string& folder : sim::Library::LoadedFolders())
        folders += folder + "\n";
    dump["library folders"] = folders;
    std::string parts;
    // Library parts are indexed from 1, and the loop runs until FindPart returns null.
    for (Int32 index = 1; const sim::Library::PartSpec* part = sim::Library::FindPart(index); ++index)
        parts += part->unId + "\n";
    dump["library parts"] = parts;

    if (const sim::StoredElement* defaults = sim::Elements::ToolDefaults(API_ObjectID))
        dump["object tool defaults"] = "record " + Hash().Bytes(&defaults->record, sizeof defaults->record).Text() +
                                       "; parameters " + ParamsHash(defaults->params);

    Hash stories;
    for (const API_StoryType& story : sim::Stories::All())
        stories.Bytes(&story, sizeof story);
    dump["stories"] = stories.Text();
    return dump;
}

std::vector<std::string> Differences(const ProjectDump& before, const ProjectDump& after, const NameOf& nameOf)
{
    std::vector<std::string> lines;
    // Lines for keys that are gone or changed come first, in the key order of `before`. Lines for
    // new keys follow, in the key order of `after`. A changed element lists the labels of its
    // changed parts; any other changed key shows its new value.
    for (const auto& [key, value] : before) {
        const auto now = after.find(key);
        if (now == after.end())
            lines.push_back(Named(key, nameOf) + ": gone");
        else if (now->second != value)
            lines.push_back(Named(key, nameOf) + ": " +
                            (key.rfind("element ", 0) == 0 ? ChangedParts(value, now->second) : now->second));
    }
    for (const auto& [key, value] : after)
        if (before.count(key) == 0)
            lines.push_back(Named(key, nameOf) + ": new");
    return lines;
}

std::vector<std::string> ConsistencyProblems(const std::set<API_Guid>& notTiles, const NameOf& nameOf, bool linksOnly)
{
    std::vector<std::string> problems;
    auto quote = [&](const API_Guid& guid) { return "\"" + nameOf(guid) + "\""; };
    auto isTile = [&](const API_Guid& guid) {
        const sim::StoredElement* e = sim::Elements::Find(guid);
        // A tile is a live object element that the caller has not excluded.
        return e != nullptr && sim::Elements::TypeOf(e->record) == API_ObjectID && notTiles.count(guid) == 0;
    };
    auto typeOf = [](const API_Guid& guid) {
        const sim::StoredElement* e = sim::Elements::Find(guid);
        return e != nullptr ? sim::Elements::TypeOf(e->record) : API_ZombieElemID;
    };

    const std::vector<sim::Linking::Link> links = sim::Linking::All();
    std::map<API_Guid, std::vector<sim::Linking::Link>> hostLinks;  // by tile: host -> tile (2, 3, 4)
    std::map<API_Guid, std::vector<sim::Linking::Link>> backLinks;  // by tile: tile -> host (5)
    std::map<API_Guid, std::vector<sim::Linking::Link>> deadHostLinks;  // as hostLinks, from a deleted host
    std::map<API_Guid, std::vector<sim::Linking::Link>> deadBackLinks;  // as backLinks, to a deleted host
    // An end that FindAny does not find is always reported. An end that FindAny finds but Find
    // does not only makes the link not live.
    for (const sim::Linking::Link& link : links) {
        const std::string text = "link " + quote(link.from) + " -> " + quote(link.to) + " (flag " +
                                 std::to_string(link.flags) + ")";
        bool live = true;
        for (const API_Guid& end : {link.from, link.to}) {
            if (sim::Elements::FindAny(end) == nullptr)
                problems.push_back(text + ": " + quote(end) + " is no element of the project");
            live = live && sim::Elements::Find(end) != nullptr;
        }
        if (!linksOnly && !live && IsTileFlag(link.flags)) {
            // A tile-flag link with a dead end is filed under its tile, but only when the tile end
            // is live: the from end for flag 5, the to end for flags 2 to 4.
            if (link.flags == 5 && sim::Elements::Find(link.from) != nullptr)
                deadBackLinks[link.from].push_back(link);
            else if (link.flags != 5 && sim::Elements::Find(link.to) != nullptr)
                deadHostLinks[link.to].push_back(link);
        }
        if (linksOnly || !live || !IsTileFlag(link.flags))
            continue;
        // The tile end is the from end of a back link (flag 5) and the to end of a host link.
        if (link.flags == 5 ? !isTile(link.from) : !isTile(link.to)) {
            problems.push_back(text + ": joins no tile");
            continue;
        }
        if (link.flags == 5)
            backLinks[link.from].push_back(link);
        else
            hostLinks[link.to].push_back(link);
    }

    for (const API_Guid& guid : sim::Elements::AllLive()) {
        if (linksOnly || !isTile(guid))
            continue;
        const auto& in = hostLinks[guid];
        const auto& back = backLinks[guid];
        const auto& deadIn = deadHostLinks[guid];
        const auto& deadBack = deadBackLinks[guid];
        // The deleted-host case needs the tile to have no live links, exactly one dead link each
        // way, and the same host at both; anything else falls through to the counts check below.
        if (in.empty() && back.empty() && deadIn.size() == 1 && deadBack.size() == 1 &&
            deadIn.front().from == deadBack.front().to) {
            problems.push_back("tile " + quote(guid) + ": its host " + quote(deadIn.front().from) + kDeletedHost);
            continue;
        }
        if (in.size() != 1 || back.size() != 1) {
            problems.push_back("tile " + quote(guid) + ": " + std::to_string(in.size()) + " host links, " +
                               std::to_string(back.size()) + " links back");
            continue;
        }
        const API_Guid host = in.front().from;
        const API_ElemTypeID type = typeOf(host);
        // Flag 4 needs a slab host; flags 2 and 3 need a wall.
        const bool rightType = in.front().flags == 4 ? type == API_SlabID : type == API_WallID;
        if (!rightType)
            problems.push_back("tile " + quote(guid) + ": its host " + quote(host) + " is no " +
                               (in.front().flags == 4 ? "slab" : "wall"));
        if (!(back.front().to == host))
            problems.push_back("tile " + quote(guid) + ": links back to " + quote(back.front().to) +
                               ", not to its host " + quote(host));
    }
    return problems;
}

}  // namespace scenario
