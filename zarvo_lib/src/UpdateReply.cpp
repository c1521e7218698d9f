// Reading the update endpoint's version record.
#include "utils/RapidJsonParsers.h"

#include "Updater.h"

namespace zarvo {

// The first component that differs decides, so 2.0.0 against a running 1.9.9 is newer at major,
// while 1.9.9 against 1.10.0 is older at minor (9 < 10); equal versions give false.
bool IsNewerVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t patch, std::uint32_t runningMajor,
                    std::uint32_t runningMinor, std::uint32_t runningPatch)
{
    if (major != runningMajor)
        return major > runningMajor;
    if (minor != runningMinor)
        return minor > runningMinor;
    return patch > runningPatch;
}

std::pair<bool, std::string> ReadUpdateReply(const std::string& reply, std::uint32_t runningMajor,
                                             std::uint32_t runningMinor, std::uint32_t runningPatch)
{
    using namespace RapidJsonParsers;
    std::pair<bool, std::string> result{false, std::string()};
    try {
        // Read as a NUL-terminated text: a raw NUL byte ends the reply.
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(reply.c_str());
        if (document.HasParseError() || !document.IsObject())
            return result;

        // Components start at 0, so a reply without a "version" member reads as 0.0.0, which is
        // never newer than any running version.
        unsigned int major = 0;
        unsigned int minor = 0;
        unsigned int patch = 0;
        auto version = document.FindMember("version");
        if (version != document.MemberEnd()) {
            ReadUIntFromJsonObj(version->value, "major", major);
            ReadUIntFromJsonObj(version->value, "minor", minor);
            ReadUIntFromJsonObj(version->value, "patch", patch);
        }
        // The location is read whatever the version says, so second can be non-empty while first
        // is false; callers must look at first before using it.
        ReadStringFromJsonObj(document, "update_location", result.second);
        result.first = IsNewerVersion(major, minor, patch, runningMajor, runningMinor, runningPatch);
        return result;
    } catch (...) {
        // Out of memory, or a RapidJSON assertion: no update.
        return {false, std::string()};
    }
}

}  // namespace zarvo
