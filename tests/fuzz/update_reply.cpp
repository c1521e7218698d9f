// Fuzzes the update reply's reading and every JSON field reader over whatever
// the parser makes of the input. A RapidJSON assertion reached by a reader
// surfaces as an uncaught exception, which the fuzzer reports as a crash.
#include "utils/RapidJsonParsers.h"

#include "Updater.h"
#include "sim/Sim.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zarvo::RapidJsonParsers;

const char* const kFormats[] = {"%Y-%m-%d %H:%M:%S", "%d.%m.%Y", "%Y", "%H:%M"};

void ReadEverything(const JsonValue& value, const char* name, unsigned pick)
{
    bool b;
    short s;
    int i;
    unsigned int u;
    long long l;
    unsigned short us;
    double d;
    GS::UniString text;
    std::string narrow;
    API_Guid guid;
    GSTimeRecord time{};
    GSDateRecord date{};
    const char* format = kFormats[pick % (sizeof kFormats / sizeof kFormats[0])];

    ReadBoolFromJsonObj(value, name, b);
    ReadShortFromJsonObj(value, name, s);
    ReadIntFromJsonObj(value, name, i);
    ReadUIntFromJsonObj(value, name, u);
    ReadLongFromJsonObj(value, name, l);
    ReadUShortFromJsonObj(value, name, us);
    ReadDoubleFromJsonObj(value, name, d);
    ReadStringFromJsonObj(value, name, text);
    ReadStringFromJsonObj(value, name, narrow);
    ReadGuidFromJsonObj(value, name, guid);
    ReadDateTimeFromJsonObj(value, name, time, format);
    ReadDateFromJsonObj(value, name, date, format);

    ReadBoolFromJsonObj(value, b);
    ReadShortFromJsonObj(value, s);
    ReadIntFromJsonObj(value, i);
    ReadUIntFromJsonObj(value, u);
    ReadLongFromJsonObj(value, l);
    ReadUShortFromJsonObj(value, us);
    ReadDoubleFromJsonObj(value, d);
    ReadStringFromJsonObj(value, text);
    ReadStringFromJsonObj(value, narrow);
    ReadGuidFromJsonObj(value, guid);
    ReadDateTimeFromJsonObj(value, time);
    ReadDateFromJsonObj(value, date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    zarvo::ReadUpdateReply(input, 3, 9, 1);

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(input.data(), input.size());
    if (!document.HasParseError()) {
        const unsigned pick = size == 0 ? 0u : data[0];
        ReadEverything(document, "version", pick);
        if (document.IsObject()) {
            for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
                ReadEverything(document, it->name.GetString(), pick);
                ReadEverything(it->value, "major", pick);
            }
        } else if (document.IsArray()) {
            for (auto it = document.Begin(); it != document.End(); ++it)
                ReadEverything(*it, "t", pick);
        }
    }
    // The readers' reports and alerts (a date that does not parse is told in
    // one), and the calls they made, would pile up in the simulated host from
    // input to input; libFuzzer then stops checking each input for leaks.
    sim::Reset();
    return 0;
}
