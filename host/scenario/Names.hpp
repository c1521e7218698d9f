// The names a scenario gives its elements, and the names the printer gives
// the elements the add-on makes. Output never shows a GUID.
#pragma once

#include "APIdefs_Base.h"

#include <map>
#include <optional>
#include <string>

namespace scenario {

// What a scenario may name an element: 1 to kMaxNameLength bytes, no control
// characters. Empty when the name may be used, else why not.
constexpr std::size_t kMaxNameLength = 64;
std::string NameProblem(const std::string& name);

class Names {
public:
    // False when the name or the element already has one.
    bool Add(const std::string& name, const API_Guid& guid);
    std::optional<API_Guid> Find(const std::string& name) const;
    // The element's name, or empty.
    std::string NameOf(const API_Guid& guid) const;
    bool Taken(const std::string& name) const { return byName.count(name) != 0; }

private:
    std::map<std::string, API_Guid> byName;
    std::map<API_Guid, std::string> byGuid;
};

}  // namespace scenario
