#include "ACAPI_Report.h"
#include "sim/Journal.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace sim {
namespace {

// The debug log in two chunks of at most kKeptBytes: once the newer would
// pass that, it becomes the older and the older is dropped, so that writing
// costs the same however much was written before (no copying of what is
// kept). Only a single write longer than kKeptBytes is cut, to its last lines.
class ChunkedLog {
public:
    void Append(const char* text, std::size_t length)
    {
        if (!newer.empty() && newer.size() + length > DebugLog::kKeptBytes)
            Rotate();
        newer.append(text, length);
        if (newer.size() > DebugLog::kKeptBytes)
            Rotate();
    }

    // The older chunk from its first whole line once lines before it were
    // dropped, then the newer chunk.
    const std::string& Text()
    {
        std::size_t from = 0;
        if (dropped && !olderStartsLine) {
            const std::size_t lineEnd = older.find('\n');
            from = lineEnd == std::string::npos ? 0 : lineEnd + 1;
        }
        text.assign(older, from, std::string::npos);
        text += newer;
        return text;
    }

    void Clear()
    {
        older.clear();
        newer.clear();
        text.clear();
        dropped = false;
        olderStartsLine = newerStartsLine = true;
    }

private:
    void Rotate()
    {
        dropped = dropped || !older.empty();
        older.swap(newer);
        newer.clear();
        olderStartsLine = newerStartsLine;
        newerStartsLine = older.back() == '\n';
        if (older.size() > DebugLog::kKeptBytes) {
            const std::size_t lineEnd = older.find('\n', older.size() - DebugLog::kKeptBytes);
            older.erase(0, lineEnd == std::string::npos ? older.size() - DebugLog::kKeptBytes : lineEnd + 1);
            dropped = true;
            olderStartsLine = lineEnd != std::string::npos;
        }
    }

    std::string older, newer;
    std::string text;  // what Text() gave last
    bool dropped = false;
    bool olderStartsLine = true, newerStartsLine = true;
};

struct State {
    std::vector<ReportLine> lines;
    ChunkedLog debugLog;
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
const std::string& Text() { return S().debugLog.Text(); }
void Clear() { S().debugLog.Clear(); }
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
    if (format != nullptr && std::strcmp(format, "%s") == 0) {
        // The 3D reader logs each body's dump so: no formatting to do.
        const char* text = va_arg(args, const char*);
        if (text == nullptr)
            text = "(null)";
        sim::S().debugLog.Append(text, std::strlen(text));
    } else {
        const std::string text = sim::Format(format, args);
        sim::S().debugLog.Append(text.data(), text.size());
    }
    va_end(args);
}
