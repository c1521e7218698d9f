// What the add-on wrote to the report window and the debug log.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

struct ReportLine {
    std::string text;
    bool alert = false;
};

namespace Report {
const std::vector<ReportLine>& Lines();
std::size_t AlertCount();
void Clear();
}  // namespace Report

namespace DebugLog {
// What was written since the last Clear, its oldest lines dropped once it
// passes kKeptBytes: a long run must not hold (nor keep copying) all it wrote.
inline constexpr std::size_t kKeptBytes = std::size_t(1) << 20;
const std::string& Text();
void Clear();
}  // namespace DebugLog

}  // namespace sim
