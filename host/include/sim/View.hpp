// What the add-on asked of the simulated host's windows and files (zoom, save,
// rebuild, redraw, photo rendering), oldest first. Cleared by sim::Reset; undo
// leaves it alone.
#pragma once

#include "ACAPI_Automate.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sim::View {

struct ZoomRequest {
    enum Kind { Box, Selected, Elements } kind = Box;
    std::optional<API_Box> box;
    std::optional<API_Rect> rect;
    std::optional<API_Tranmat> tranmat;
    std::vector<API_Guid> elements;  // Elements: the ones asked for; Selected: the selection
};
const std::deque<ZoomRequest>& Zooms();

struct Request {
    // "ShowSelectionIn3D", "ShowAllIn3D", "Save", "Rebuild", "Redraw", "PhotoRender"
    std::string what;
    API_FTypeID fileType = APIFType_None;  // Save, PhotoRender
    std::string path;                      // Save, PhotoRender: the file; empty when none
    bool flag = false;                     // Save: format parameters given; Rebuild: with regeneration
};
const std::vector<Request>& Requests();

}  // namespace sim::View
