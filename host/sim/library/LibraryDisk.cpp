// Library parts on disk: one JSON file per part (the format is described in
// zarvo_Plivet/README.md). A file that cannot be read as a part is skipped and
// noted, the way the host's library report lists parts it could not load.
#include "LibraryState.hpp"

#include "sim/ProjectSettings.hpp"

#include <stdexcept>
// The standard headers RapidJSON uses, outside the attribute region below
// (clang refuses the attribute on what a precompiled header defined already).
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <utility>

// The host's own copy of the JSON reader, in a namespace of its own so that it
// never meets the add-on's (which is configured differently) in one program.
// A broken assumption of the reader must not abort the host.
#define RAPIDJSON_NAMESPACE simhost_rapidjson
#define RAPIDJSON_NAMESPACE_BEGIN namespace simhost_rapidjson {
#define RAPIDJSON_NAMESPACE_END }
// The check throws std::logic_error instead of aborting. ParsePart catches it and reports the file
// as an unreadable part.
#define RAPIDJSON_ASSERT(x)                                               \
    do {                                                                  \
        if (!(x))                                                         \
            throw std::logic_error("JSON reader assertion failed: " #x); \
    } while (false)
// RapidJSON 1.1's internal stack adds to its null pointer before its first
// allocation (harmless in practice, undefined by the letter); clang's checker
// would stop every parse for it, so that one check is off inside RapidJSON,
// as in the add-on's and the scenario reader's copies.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

namespace rapidjson = simhost_rapidjson;

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace sim::library {
namespace {

// Thrown only by Fail. ParsePart catches it and turns its text into the part's problem.
struct ParseError {
    std::string why;
};

// Maps the exact, case-sensitive "type" spellings of a parameter to parameter type IDs.
const std::map<std::string, API_AddParID>& TypeNames()
{
    static const std::map<std::string, API_AddParID> names = {
        {"Integer", APIParT_Integer}, {"Length", APIParT_Length},   {"Angle", APIParT_Angle},
        {"RealNum", APIParT_RealNum}, {"LightSw", APIParT_LightSw}, {"ColRGB", APIParT_ColRGB},
        {"Intens", APIParT_Intens},   {"LineTyp", APIParT_LineTyp}, {"Mater", APIParT_Mater},
        {"FillPat", APIParT_FillPat}, {"PenCol", APIParT_PenCol},   {"CString", APIParT_CString},
        {"Boolean", APIParT_Boolean}, {"Separator", APIParT_Separator}, {"Title", APIParT_Title},
    };
    return names;
}

[[noreturn]] void Fail(const std::string& why) { throw ParseError{why}; }

// Any member outside the allowed set fails the part. The message is prefixed with where, which
// names the object being read.
void OnlyMembers(const rapidjson::Value& object, const std::set<std::string>& allowed, const std::string& where)
{
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const std::string name(it->name.GetString(), it->name.GetStringLength());
        if (allowed.count(name) == 0)
            Fail(where + "unknown member \"" + name + "\"");
    }
}

// A missing optional member returns an empty text, the same as an explicit "". Callers that must
// tell the two apart check HasMember themselves.
std::string StringMember(const rapidjson::Value& object, const char* name, const std::string& where, bool required)
{
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) {
        if (required)
            Fail(where + "\"" + name + "\" is missing");
        return {};
    }
    if (!it->value.IsString())
        Fail(where + "\"" + name + "\" must be a text");
    std::string text(it->value.GetString(), it->value.GetStringLength());
    // An embedded NUL would end the text early wherever it is later read up to its first NUL.
    if (text.find('\0') != std::string::npos)
        Fail(where + "\"" + name + "\" holds a NUL character");
    return text;
}

// Accepts integer and floating JSON numbers alike and returns them as a double. NaN and infinities
// are rejected.
double Finite(const rapidjson::Value& value, const std::string& what)
{
    if (!value.IsNumber())
        Fail(what + " must be a number");
    const double number = value.GetDouble();
    if (!std::isfinite(number))
        Fail(what + " must be finite");
    return number;
}

// An absent member gives the fallback. A present one must be a finite number.
double NumberMember(const rapidjson::Value& object, const char* name, double fallback, const std::string& where)
{
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? fallback : Finite(it->value, where + "\"" + name + "\"");
}

// A floating number such as 2.0 is not IsInt and fails. The bounds cap rows x columns at
// 100,000,000, which fits SizeType.
Int32 CountMember(const rapidjson::Value& object, const char* name, const std::string& where)
{
    auto it = object.FindMember(name);
    if (it == object.MemberEnd())
        Fail(where + "\"" + name + "\" is missing");
    if (!it->value.IsInt() || it->value.GetInt() < 1 || it->value.GetInt() > 10000)
        Fail(where + "\"" + name + "\" must be a whole number from 1 to 10000");
    return it->value.GetInt();
}

StoredParam ReadParameter(const rapidjson::Value& item, std::size_t index)
{
    // Messages give the 1-based position until the name is known. After that they quote the name.
    std::string where = "parameter " + std::to_string(index + 1) + ": ";
    if (!item.IsObject())
        Fail(where + "must be an object");
    const std::string name = StringMember(item, "name", where, true);
    where = "parameter \"" + name + "\": ";
    if (name.empty() || name.size() > std::size_t(API_NameLen))
        Fail(where + "the name must have 1 to " + std::to_string(API_NameLen) + " bytes");
    const std::string typeName = StringMember(item, "type", where, true);
    auto type = TypeNames().find(typeName);
    if (type == TypeNames().end())
        Fail(where + "unknown type \"" + typeName + "\"");
    // Measured in UTF-16 units, because these units are what gets copied into uDescname at the
    // end.
    const std::u16string description = GS::Utf8ToUtf16(StringMember(item, "description", where, false));
    if (description.size() > std::size_t(API_NameLen))
        Fail(where + "the description must have at most " + std::to_string(API_NameLen) + " UTF-16 units");

    StoredParam param;
    // The presence of "values" alone selects the array form, whatever the type.
    const bool isArray = item.HasMember("values");
    if (isArray) {
        OnlyMembers(item, {"name", "type", "description", "rows", "columns", "values"}, where);
        if (type->second == APIParT_CString || type->second == APIParT_Separator || type->second == APIParT_Title)
            Fail(where + "an array must be of a numeric type");
        const Int32 rows = CountMember(item, "rows", where);
        const Int32 columns = CountMember(item, "columns", where);
        const rapidjson::Value& values = item["values"];
        // Take rows 2 and columns 3: exactly 6 numbers must follow.
        if (!values.IsArray() || values.Size() != rapidjson::SizeType(rows) * rapidjson::SizeType(columns))
            Fail(where + "\"values\" must be a list of rows x columns numbers");
        std::vector<double> numbers;
        for (const auto& v : values.GetArray())
            numbers.push_back(Finite(v, where + "every value"));
        param = ArrayParam(name, rows, columns, std::move(numbers));
        // Set after the assignment above. Setting it on the record before the assignment would be
        // overwritten.
        param.record.typeID = type->second;
    } else if (type->second == APIParT_CString) {
        OnlyMembers(item, {"name", "type", "description", "value"}, where);
        const std::u16string text = GS::Utf8ToUtf16(StringMember(item, "value", where, true));
        // The test is ">=", so a limit of L allows L - 1 units and leaves room for a terminator.
        if (text.size() >= std::size_t(API_UAddParStrLen))
            Fail(where + "the value must have fewer than " + std::to_string(API_UAddParStrLen) + " UTF-16 units");
        param = StringParam(name, text);
    } else {
        OnlyMembers(item, {"name", "type", "description", "value"}, where);
        auto value = item.FindMember("value");
        double number = 0.0;
        // A separator or title must not have "value". Its number stays 0.
        if (type->second == APIParT_Separator || type->second == APIParT_Title) {
            if (value != item.MemberEnd())
                Fail(where + "a " + typeName + " has no value");
        } else if (value == item.MemberEnd()) {
            Fail(where + "\"value\" is missing");
        } else if (type->second == APIParT_Boolean && value->value.IsBool()) {
            number = value->value.GetBool() ? 1.0 : 0.0;
        } else {
            number = Finite(value->value, where + "\"value\"");
        }
        param = RealParam(name, number, type->second);
    }
    // Runs for all three forms. An absent description copies nothing.
    std::memcpy(param.record.uDescname, description.data(), description.size() * sizeof(GS::uchar_t));
    return param;
}

std::size_t LineOf(const std::string& text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

void NoteProblem(const std::string& file, const std::string& why)
{
    Host().problems.push_back(Library::LoadProblem{file, why});
}

// The project's view options get the object's record with the part's defaults,
// unless they hold one already (its values are the project's own).
void AddGlobalObject(const API_Guid& guid, const StoredParams& params)
{
    if (ProjectSettings::GlobalObjectParams(guid) == nullptr)
        ProjectSettings::SetGlobalObject(guid, params);
}

}  // namespace
}  // namespace sim::library

namespace sim::Library {

using library::Fail;
using library::LineOf;
using library::NumberMember;
using library::OnlyMembers;
using library::ParseError;
using library::ReadParameter;
using library::StringMember;

// Returns the part, or nullopt with the reason in why when why is not null. No exception escapes.
std::optional<DiskPart> ParsePart(const std::string& text, std::string* why)
{
    auto fail = [why](const std::string& reason) -> std::optional<DiskPart> {
        if (why != nullptr)
            *why = reason;
        return std::nullopt;
    };
    // Checked before parsing, so the report names the line of the first NUL.
    if (text.find('\0') != std::string::npos)
        return fail("line " + std::to_string(LineOf(text, text.find('\0'))) + ": a NUL byte");
    rapidjson::Document document;
    // The iterative flag parses without recursion, so deep nesting does not grow the call stack.
    // The explicit length makes the parse cover the whole text.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
    if (document.HasParseError())
        return fail("line " + std::to_string(LineOf(text, document.GetErrorOffset())) + ": " +
                    rapidjson::GetParseError_En(document.GetParseError()));
    // Catches the helpers' ParseError and the reader's assertion, which is thrown as logic_error.
    try {
        if (!document.IsObject())
            Fail("a part is a JSON object");
        OnlyMembers(document, {"unId", "name", "a", "b", "libraryGlobal", "parameters"}, "");
        DiskPart part;
        part.spec.unId = StringMember(document, "unId", "", true);
        // The ">=" leaves room for a terminator. With a limit L, 1 to L - 1 bytes pass.
        if (part.spec.unId.empty() || part.spec.unId.size() >= std::size_t(API_LibPartUnIDLen))
            Fail("\"unId\" must have 1 to " + std::to_string(API_LibPartUnIDLen - 1) + " bytes");
        part.spec.documentName = GS::Utf8ToUtf16(StringMember(document, "name", "", true));
        if (part.spec.documentName.empty() || part.spec.documentName.size() >= std::size_t(API_UniLongNameLen))
            Fail("\"name\" must have 1 to " + std::to_string(API_UniLongNameLen - 1) + " UTF-16 units");
        // An absent "a" or "b" becomes 1.0.
        part.spec.a = NumberMember(document, "a", 1.0, "");
        part.spec.b = NumberMember(document, "b", 1.0, "");
        const std::string global = StringMember(document, "libraryGlobal", "", false);
        // StringMember gives "" both when the member is absent and when it is empty, so presence
        // alone decides. A present value must convert to a non-null GUID.
        if (document.HasMember("libraryGlobal")) {
            GS::Guid guid;
            if (guid.ConvertFromString(global.c_str()) != NoError || guid.IsNull())
                Fail("\"libraryGlobal\" must be a GUID");
            API_Guid apiGuid{};
            // Copies the GUID's raw bytes into the API form.
            std::memcpy(&apiGuid, guid.Bytes(), sizeof apiGuid);
            part.globalObject = apiGuid;
        }
        if (auto params = document.FindMember("parameters"); params != document.MemberEnd()) {
            if (!params->value.IsArray())
                Fail("\"parameters\" must be a list");
            std::set<std::string> names;
            for (rapidjson::SizeType i = 0; i < params->value.Size(); ++i) {
                StoredParam param = ReadParameter(params->value[i], i);
                // Names are compared as ReadParameter stored them in the record. The second
                // parameter with the same name fails the whole part.
                if (!names.insert(param.record.name).second)
                    Fail("parameter \"" + std::string(param.record.name) + "\" is given twice");
                part.spec.params.push_back(std::move(param));
            }
        }
        return part;
    } catch (const ParseError& e) {
        return fail(e.why);
    } catch (const std::logic_error& e) {
        return fail(e.what());
    }
}

}  // namespace sim::Library

namespace sim::library {

// Reads every part file in one folder and returns the parts that parse. A file that fails is
// recorded through NoteProblem and skipped.
std::vector<Library::PartSpec> ReadFolderParts(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // A listing error ends the loop quietly. Files found before it are still read.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        const std::string name = it->path().filename().string();
        // The name must be longer than the suffix, so a file named only the suffix is skipped.
        if (it->is_regular_file(typeEc) && name.size() > Library::PartFileSuffix.size() &&
            name.compare(name.size() - Library::PartFileSuffix.size(), Library::PartFileSuffix.size(), Library::PartFileSuffix) == 0)
            files.push_back(it->path());
    }
    // Sorted paths give the parts a fixed order regardless of the filesystem.
    std::sort(files.begin(), files.end());

    std::vector<Library::PartSpec> parts;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        std::optional<Library::DiskPart> part;
        // A file that could not be opened leaves the stream failed, and is reported as "cannot be
        // read" without parsing.
        if (!in)
            why = "cannot be read";
        else
            part = Library::ParsePart(text.str(), &why);
        if (!part) {
            NoteProblem(file.string(), why);
            continue;
        }
        // Set after parsing, because the part's file name comes from disk, not from its JSON.
        part->spec.fileName = GS::Utf8ToUtf16(file.filename().string());
        // Only parts that give "libraryGlobal" add a global object.
        if (part->globalObject)
            AddGlobalObject(*part->globalObject, part->spec.params);
        parts.push_back(std::move(part->spec));
    }
    return parts;
}

}  // namespace sim::library
