/*
 * Checks scenario element names and keeps a two-way map between names and GUIDs; Add fills both
 * maps together or neither.
 */
#include "scenario/Names.hpp"

namespace scenario {

std::string NameProblem(const std::string& name)
{
    // Lengths are in bytes, so 22 three-byte UTF-8 characters (66 bytes) fail; bytes from 0x80 up
    // pass.
    if (name.empty() || name.size() > kMaxNameLength)
        return "a name has 1 to " + std::to_string(kMaxNameLength) + " bytes";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return "a name holds no control characters";
    return {};
}

bool Names::Add(const std::string& name, const API_Guid& guid)
{
    if (byName.count(name) != 0 || byGuid.count(guid) != 0)
        return false;
    byName.emplace(name, guid);
    byGuid.emplace(guid, name);
    return true;
}

std::optional<API_Guid> Names::Find(const std::string& name) const
{
    auto it = byName.find(name);
    if (it == byName.end())
        return std::nullopt;
    return it->second;
}

std::string Names::NameOf(const API_Guid& guid) const
{
    auto it = byGuid.find(guid);
    return it != byGuid.end() ? it->second : std::string();
}

}  // namespace scenario
