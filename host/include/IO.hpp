// The host's file-system framework: locations, names and folder enumeration,
// backed by the real file system.
//
// A location the host makes and hands out for the caller to delete (the one a
// library-part search puts into its record) is counted as a live host object
// (sim::Memory::LiveObjects) until it is deleted, so one the add-on forgets
// shows up as a leak. Locations the add-on makes itself are its own objects.
#pragma once

#include "GSRoot.hpp"

namespace IO {

// One entry name of a path ("photo.jpg"). Empty means no name.
class Name {
public:
    Name() = default;
    Name(const GS::UniString& text) : text(text) {}
    Name(const char* text) : text(text) {}

    GS::UniString ToString() const { return text; }
    // The text after the last '.', without the dot; empty when there is none
    // (a leading dot, as in ".hidden", starts no extension).
    GS::UniString GetExtension() const;
    // The text before the extension's dot (the whole text when there is none).
    GS::UniString GetBase() const;
    bool IsEmpty() const { return text.IsEmpty(); }

    bool operator==(const Name& o) const { return text == o.text; }
    bool operator!=(const Name& o) const { return text != o.text; }

private:
    GS::UniString text;
};

// An absolute path. A default-constructed location is empty: it names nothing
// and every query on it fails with Location::ErrEmpty.
class Location {
public:
    static constexpr GSErrCode ErrEmpty = 0x00020001;      // the location is empty
    static constexpr GSErrCode ErrNoParent = 0x00020002;   // nothing left to delete
    static constexpr GSErrCode ErrBadName = 0x00020003;    // empty name or one with a '/'

    Location();
    // From a path; trailing '/' are dropped ("/" stays the root).
    explicit Location(const GS::UniString& path);
    explicit Location(const char* path);
    Location(const Location& other);
    Location& operator=(const Location& other);
    ~Location();

    bool IsEmpty() const { return path.empty(); }

    GSErrCode DeleteLastLocalName();
    GSErrCode AppendToLocal(const Name& name);
    GSErrCode ToPath(GS::UniString* result) const;
    GSErrCode GetLastLocalName(Name* result) const;

    bool operator==(const Location& o) const { return path == o.path; }
    bool operator!=(const Location& o) const { return path != o.path; }

private:
    std::string path;  // UTF-8, no trailing '/' except for the root
};

// A folder on disk, opened at construction.
class Folder {
public:
    static constexpr GSErrCode ErrNotFolder = 0x00020010;  // missing, or not a folder

    // Called once per entry, in name order; return false to stop.
    using EnumerationCallback = bool (*)(const Folder& folder, const Name& entry, bool isFolder, void* userData);

    explicit Folder(const Location& location);

    GSErrCode GetStatus() const { return status; }
    GSErrCode GetLocation(Location* result) const;
    // Entries of the folder itself, "." and ".." left out.
    GSErrCode Enumerate(EnumerationCallback callback, void* userData) const;

private:
    Location location;
    GSErrCode status;
};

}  // namespace IO
