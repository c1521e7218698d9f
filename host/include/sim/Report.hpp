// What the add-on wrote to the report window and the debug log.
#pragma once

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
const std::string& Text();
void Clear();
}  // namespace DebugLog

}  // namespace sim
