#include "ACAPI_Report.h"
#include "sim/Journal.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace sim {
namespace {

struct State {
    std::vector<ReportLine> lines;
    std::string debugLog;
};

State& S()
{
    static State* state = new State;
    return *state;
}

std::string Format(const char* format, va_list args)
{
    if (format == nullptr)
        return {};
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    std::string text(size_t(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(size));
    return text;
}

const bool registered = [] {
    RegisterResetHook([] {
        Report::Clear();
        DebugLog::Clear();
    });
    return true;
}();

}  // namespace

namespace Report {
const std::vector<ReportLine>& Lines() { return S().lines; }
std::size_t AlertCount()
{
    std::size_t n = 0;
    for (const auto& line : S().lines)
        n += line.alert ? 1 : 0;
    return n;
}
void Clear() { S().lines.clear(); }
}  // namespace Report

namespace DebugLog {
const std::string& Text() { return S().debugLog; }
void Clear() { S().debugLog.clear(); }
}  // namespace DebugLog

}  // namespace sim

GSErrCode ACAPI_WriteReport(const char* format, int withAlert, ...)
{
    if (GSErrCode err = sim::Enter("ACAPI_WriteReport"))
        return err;
    va_list args;
    va_start(args, withAlert);
    std::string text = sim::Format(format, args);
    va_end(args);
    sim::S().lines.push_back(sim::ReportLine{text, withAlert != 0});
    return NoError;
}

void DBPrintf(const char* format, ...)
{
    sim::Enter("DBPrintf");
    va_list args;
    va_start(args, format);
    std::string& log = sim::S().debugLog;
    if (format != nullptr && std::strcmp(format, "%s") == 0) {
        // The 3D reader logs each body's dump so: no formatting to do.
        const char* text = va_arg(args, const char*);
        log += text != nullptr ? text : "(null)";
    } else {
        log += sim::Format(format, args);
    }
    va_end(args);
    // Trimmed to kKeptBytes at a line start once it holds twice that, so the
    // copying stays in proportion to what is written.
    if (log.size() > 2 * sim::DebugLog::kKeptBytes) {
        std::size_t cut = log.size() - sim::DebugLog::kKeptBytes;
        const std::size_t lineStart = log.find('\n', cut);
        cut = lineStart == std::string::npos ? cut : lineStart + 1;
        log.erase(0, cut);
    }
}
