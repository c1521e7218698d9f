/*
 * Implements the simulated host's file locations, names and folders on top of std::filesystem. A
 * location is a UTF-8 path kept without trailing slashes, except for the root "/". A name splits
 * at its last dot. A folder checks once, at construction, whether its path is a directory, and
 * Enumerate reports that status. HandOut and Released keep a process-wide set of the heap copies
 * given to callers. Memory counts each copy as a live object from HandOut until its destructor
 * calls Released.
 */
#include "IO.hpp"

#include "HandedOut.hpp"

#include "sim/Memory.hpp"

#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace sim::io {
namespace {

// Locations the host made for a caller to delete. Never destroyed: locations
// may outlive every other static object.
std::unordered_set<const IO::Location*>& HandedOutSet()
{
    // Created on first use, so a location can be handed out or released from any other static
    // initializer or destructor.
    static auto* set = new std::unordered_set<const IO::Location*>;
    return *set;
}

}  // namespace

IO::Location* HandOut(const IO::Location& location)
{
    auto* copy = new IO::Location(location);
    // The set is keyed by address. That is what lets Released tell this copy from any other
    // location with the same path.
    HandedOutSet().insert(copy);
    Memory::CountObjectCreated();
    return copy;
}

void Released(const IO::Location* location)
{
    // Every location's destructor comes here. Only an address found in the set changes the count,
    // so stack and member locations leave it alone.
    if (HandedOutSet().erase(location) != 0)
        Memory::CountObjectDestroyed();
}

}  // namespace sim::io

namespace IO {

// The last dot decides the split. Take "a.b.txt": the extension is "txt" and the base is "a.b". A
// leading dot, as in ".cfg", counts as no extension.
GS::UniString Name::GetExtension() const
{
    const std::u16string& units = text.Units();
    std::size_t dot = units.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0)
        return GS::UniString();
    return GS::UniString(units.substr(dot + 1));
}

GS::UniString Name::GetBase() const
{
    const std::u16string& units = text.Units();
    std::size_t dot = units.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0)
        return text;
    return GS::UniString(units.substr(0, dot));
}

namespace {

// Strips trailing slashes but keeps a lone root: "/lib//" becomes "/lib" and "/" stays "/". Every
// constructor uses it, so only the root ends in '/'.
std::string Normalized(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

Location::Location() = default;

Location::Location(const GS::UniString& path) : path(Normalized(path.ToUtf8())) {}

// A null pointer gives an empty path, which the path methods below report as ErrEmpty.
Location::Location(const char* path) : path(Normalized(path != nullptr ? path : "")) {}

Location::Location(const Location& other) : path(other.path) {}

Location& Location::operator=(const Location& other)
{
    path = other.path;
    return *this;
}

Location::~Location() { sim::io::Released(this); }

GSErrCode Location::DeleteLastLocalName()
{
    if (path.empty())
        return ErrEmpty;
    std::size_t slash = path.rfind('/');
    if (path == "/" || slash == std::string::npos)
        return ErrNoParent;
    // Take "/a/b": it becomes "/a", and "/a" becomes "/". The root itself, or a path with no
    // slash, has no parent.
    path = slash == 0 ? "/" : path.substr(0, slash);
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name)
{
    if (path.empty())
        return ErrEmpty;
    std::string text = name.ToString().ToUtf8();
    if (text.empty() || text.find('/') != std::string::npos)
        return ErrBadName;
    // Only the root ends in '/', so appending "x" gives "/x" there and "/a/x" under "/a".
    if (path.back() != '/')
        path += '/';
    path += text;
    return NoError;
}

GSErrCode Location::ToPath(GS::UniString* result) const
{
    if (result == nullptr)
        return ErrBadName;
    if (path.empty())
        return ErrEmpty;
    *result = GS::UniString(path);
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* result) const
{
    if (result == nullptr)
        return ErrBadName;
    if (path.empty())
        return ErrEmpty;
    std::size_t slash = path.rfind('/');
    // For "/" the text after the last slash is empty, which gives ErrNoParent below.
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.empty())
        return ErrNoParent;  // the root has no name
    *result = Name(GS::UniString(last));
    return NoError;
}

// Status stays ErrNotFolder unless the path is a directory at construction. The error_code form
// reports a missing path without throwing.
Folder::Folder(const Location& location) : location(location), status(ErrNotFolder)
{
    GS::UniString path;
    if (location.ToPath(&path) != NoError)
        return;
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(path.ToUtf8()), ec))
        status = NoError;
}

GSErrCode Folder::GetLocation(Location* result) const
{
    if (result == nullptr)
        return ErrNotFolder;
    *result = location;
    return NoError;
}

GSErrCode Folder::Enumerate(EnumerationCallback callback, void* userData) const
{
    if (status != NoError)
        return status;
    if (callback == nullptr)
        return NoError;
    GS::UniString path;
    location.ToPath(&path);
    std::vector<std::pair<std::string, bool>> entries;
    std::error_code ec;
    // A listing error returns ErrNotFolder before any callback runs, so a caller sees either every
    // entry or none.
    for (std::filesystem::directory_iterator it(path.ToUtf8(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // An entry whose type cannot be read counts as a file.
        entries.emplace_back(it->path().filename().string(), it->is_directory(typeEc));
    }
    if (ec)
        return ErrNotFolder;
    // Sorts by name bytes, then by the folder flag, so the order does not depend on the
    // filesystem.
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, isFolder] : entries)
        if (!callback(*this, Name(GS::UniString(name)), isFolder, userData))
            break;
    return NoError;
}

}  // namespace IO
