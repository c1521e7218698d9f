// Turns what the simulated host saw into output events: the start-up, then
// after every action what happened since the last look (dialogs, zooms, point
// inputs, report lines, alerts, the undo history, new, changed and removed
// tiles, links and observers, the selection, the host memory held), and the
// shut-down.
//
// Each look costs time in proportion to what happened: the host's event lists
// and the undo history's events are read from where the last look stopped,
// only the elements the host says changed since then are compared, and the
// links only when they changed.
#pragma once

#include "scenario/Names.hpp"
#include "scenario/Output.hpp"
#include "scenario/ProjectDescription.hpp"
#include "sim/Elements.hpp"
#include "sim/Linking.hpp"
#include "sim/Loader.hpp"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace scenario {

// The output's word for an element type: "wall", "slab", "roof", ...;
// "element" for a type it has no word for.
const char* ElementTypeName(API_ElemTypeID type);

class Printer {
public:
    Printer(const ProjectDescription& project, Names& names);

    void StartUp(Block& block, const sim::LoadedAddOn& addOn);
    // Everything new since the last call; the project is compared only when
    // `projectMayHaveChanged`.
    void Collect(Block& block, bool projectMayHaveChanged);
    // The whole state of the project now: tiles, links, observers, the
    // selection and the undo history's length.
    void PrintState(Block& block);
    void ShutDown(Block& block, const sim::LoadedAddOn& addOn);

    // The name of the element in the output (named on first sight when the
    // scenario did not name it).
    std::string NameOf(const API_Guid& guid);

    static std::string ErrorName(GSErrCode err);

private:
    struct TileInfo {
        API_Guid host = APINULLGuid;
        UInt32 flag = 0;  // the host's link to it: 2 side A, 3 side B, 4 slab
    };

    void CollectDialogs(Block& block);
    void CollectInput(Block& block);
    void CollectMessages(Block& block);
    void CollectUndo(Block& block);
    void CollectProject(Block& block);
    void CollectSelection(Block& block, bool always);
    void CollectMemory(Block& block, bool always);

    std::map<API_Guid, TileInfo> FindTiles(const std::vector<sim::Linking::Link>& links) const;
    // `before`: the element as last shown, for a changed one (its changes are shown).
    void AddElement(Block& block, const char* event, const API_Guid& guid, const sim::StoredElement& e,
                    const std::map<API_Guid, TileInfo>& tiles, const sim::StoredElement* before = nullptr);
    void AddLink(Block& block, const char* event, const sim::Linking::Link& link);
    std::string TileName(const API_Guid& guid, const TileInfo& info);

    const ProjectDescription& project;
    Names& names;

    std::size_t settingsDialogs = 0;
    std::size_t objectSettings = 0;
    std::size_t dialogRuns = 0;
    std::size_t zooms = 0;
    std::size_t viewRequests = 0;
    std::size_t pointInputs = 0;
    std::size_t reportLines = 0;
    std::size_t alerts = 0;
    std::size_t urls = 0;
    std::size_t escapes = 0;
    UInt64 historyChanges = 0;
    std::deque<std::string> history;  // the titles of the steps the output has shown

    std::map<API_Guid, sim::StoredElement> elements;  // as last compared
    UInt64 elementsMark = 0;                          // when they were compared
    std::vector<sim::Linking::Link> links;            // as last compared
    UInt64 linksVersion = 0;
    std::map<API_Guid, TileInfo> tiles;               // what the links make tiles
    std::set<API_Guid> observed;
    std::vector<API_Guid> selection;
    std::size_t memory = 0;
    std::map<std::string, int> nextNumber;
    std::set<API_Guid> tileGuids;
    bool started = false;  // the first comparison only takes the project as it stands
};

}  // namespace scenario
