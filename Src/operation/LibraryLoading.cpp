/*
 * Finds the add-on's library folder beside the add-on file, adds it to the project's libraries,
 * and keeps the texture folder in step with the "texturesPath" parameter of a settings object held
 * in the project's view options. The globals textureLocation and setByUser are the shared state.
 * Do_Load_Library sets the default folder only when the user has not chosen one, Do_LoadTextures
 * lets the user pick a folder and restores both globals when the host refuses it, and
 * SetMVOInitParams writes the current folder into the view options. GetFolderContent and the two
 * enumeration callbacks list texture folders and their picture files into the name lists.
 */
#include "operation/LibraryLoading.h"

#include "ACAPI_AddOn.h"
#include "ACAPI_Elements.h"
#include "ACAPI_Library.h"
#include "ACAPI_Project.h"
#include "ACAPI_Report.h"
#include "ACUtils.h"
#include "BM.hpp"
#include "DG.hpp"
#include "FileTypeManager.hpp"
#include "Plivet/HostBoundary.h"
#include "Plivet/ResourceStrings.h"
#include "Resources/ResourceIds.h"
#include "generic/GenericHelpers.h"
#include "generic/LibraryManager.h"
#include "generic/Project.h"
#include "operation/SearchUpdate.h"
#include "operation/TilePlacement.h"
#include "operation/ViewOptionsRecords.h"
#include "utils/GuidUtils.h"

#include <cstring>
#include <initializer_list>

IO::Location textureLocation;
bool setByUser = false;
std::vector<GS::UniString> fileNameList;
std::vector<GS::UniString> folderNameList;

namespace {

constexpr const char* kLibraryFolderName = "zarvo_Plivet";
constexpr const char* kTextureFolderName = "textures";
constexpr const char* kSettingsObjectGuid = "{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}";
constexpr const char* kTexturesPathName = "texturesPath";
// Closes each folder's run of picture names in fileNameList.
constexpr const char* kFolderEndMark = "***";
constexpr const char* kPictureExtensions[] = {"jpg", "png", "bmp", "tiff", "tga"};

GS::UniString Message(Int32 index) { return AddOnString(PlivetRes::Messages, index); }

// The folder that holds the add-on file, with the names appended. False when
// the host cannot tell where the add-on is.
bool BesideAddOn(std::initializer_list<const char*> names, IO::Location* result)
{
    // DeleteLastLocalName drops the add-on file's own name and leaves its folder; the names are
    // then appended in order, so {library, textures} gives folder/library/textures. *result is
    // written only when every step succeeds.
    IO::Location location;
    if (ACAPI_GetOwnLocation(&location) != NoError || location.DeleteLastLocalName() != NoError)
        return false;
    for (const char* name : names)
        if (location.AppendToLocal(IO::Name(name)) != NoError)
            return false;
    *result = location;
    return true;
}

GS::UniString PathOf(const IO::Location& location)
{
    GS::UniString path;
    location.ToPath(&path);
    return path;
}

std::size_t ParameterCount(API_AddParType** params)
{
    // The count is derived from the handle's byte size: a handle holding ten records gives 10, and
    // a null or empty handle gives 0, so the caller's loop never indexes past the handle.
    if (params == nullptr)
        return 0;
    const Int32 size = BMGetHandleSize(reinterpret_cast<GSConstHandle>(params));
    return size > 0 ? std::size_t(size) / sizeof(API_AddParType) : 0;
}

// A text parameter that can take a path: a plain string, not an array whose
// value is a handle.
bool IsTextParameter(const API_AddParType& param)
{
    return param.typeID == APIParT_CString && param.typeMod == API_ParSimple;
}

// Steps shared by both writers: "texturesPath" of the add-on's record gets the
// texture folder's path. Returns the record's GUID when one was found.
bool WriteTexturePath(API_Guid* settingsGuid)
{
    *settingsGuid = zarvo::GuidUtils::ToGuid(kSettingsObjectGuid);
    // The view options are read into records, the one matching record is edited in place, and the
    // whole set is written back with Set.
    ViewOptionsRecords records;
    zarvo::Project::ViewOptions::Get(records.Options());  // a failed read leaves no records
    API_GDLModelViewOptions* record = records.Find(*settingsGuid);
    if (record == nullptr)
        return false;

    const GS::UniString path = PathOf(textureLocation);
    const std::u16string& units = path.Units();
    // The value holds 255 units and the terminator; a cut path would name another folder.
    const bool fits = units.size() < std::size_t(API_UAddParStrLen);
    bool named = false;
    // Every parameter named "texturesPath" of the plain text kind is handled, not only the first.
    // The name compare is bounded by the field's size, so a name that fills the field without a
    // terminator is still compared correctly.
    for (std::size_t i = 0; i < ParameterCount(record->params); ++i) {
        API_AddParType& param = (*record->params)[i];
        if (std::strncmp(param.name, kTexturesPathName, sizeof param.name) != 0 || !IsTextParameter(param))
            continue;
        named = true;
        if (!fits)
            continue;
        // The whole field is zeroed first because the copy carries no terminator; since fits
        // holds, at least one zero unit stays after the path. Example: a 40-unit path fills units
        // 0 to 39, and unit 40 onward remain zero.
        std::memset(param.value.uStr, 0, sizeof param.value.uStr);
        std::memcpy(param.value.uStr, units.data(), units.size() * sizeof(GS::uchar_t));
    }
    // Reported once, and only when a matching parameter exists.
    if (named && !fits) {
        const GS::UniString line = Message(PlivetRes::MsgTexturePathTooLong) + path;
        ACAPI_WriteReport("%s", false, line.ToCStr().Get());
    }
    // Written back even when nothing changed, for example when no parameter matched or the path
    // was too long.
    zarvo::Project::ViewOptions::Set(records.Options());
    return true;
}

}  // namespace

void SetByUser(bool byUser) { setByUser = byUser; }

bool GetSetByUser() { return setByUser; }

void Do_Load_Library(bool silent)
{
    // The offer must not keep the library from loading, whatever it meets.
    CallFromHost(0, [] {
        Do_SearchUpdate();
        return 0;
    });

    IO::Location libraryFolder;
    // The && stops at the first failure: nothing is added when the add-on's folder cannot be
    // located.
    bool loaded =
        BesideAddOn({kLibraryFolderName}, &libraryFolder) && zarvo::LibraryManager::AddLibrary(libraryFolder) == NoError;
    if (loaded) {
        // Searching for the wall-tile part by its unique ID checks that the added folder really
        // holds the tile library. strncpy copies at most size-1 bytes, and the last byte stays
        // zero from the value-initialised part.
        API_LibPart part{};
        std::strncpy(part.ownUnID, wall_tiles_id, sizeof part.ownUnID - 1);
        loaded = zarvo::LibraryManager::Search(part, false, false, false) == NoError;
    }
    if (!loaded) {
        if (!silent)
            ACAPI_WriteReport("%s", true, Message(PlivetRes::MsgLibraryNotLoaded).ToCStr().Get());
        return;
    }
    // A folder the user chose survives reloads; otherwise the default is set again on each load.
    if (!setByUser)
        InitTextureLocation();
    // silent is handed on as runScript, so the settings object's parameter script runs only on
    // silent loads.
    SetMVOInitParams(silent);
}

void InitTextureLocation()
{
    // textureLocation is left as it was when the add-on's folder cannot be found; the path is
    // reported before it is stored.
    IO::Location textures;
    if (!BesideAddOn({kLibraryFolderName, kTextureFolderName}, &textures))
        return;
    ACAPI_WriteReport("%s", false, PathOf(textures).ToCStr().Get());
    textureLocation = textures;
}

void SetMVOInitParams(bool runScript)
{
    API_Guid settingsGuid{};
    // The script runs only when a record was found and written, and runScript is set.
    if (!WriteTexturePath(&settingsGuid) || !runScript)
        return;
    API_Elem_Head head{};
    head.guid = settingsGuid;
    ACAPI_Element_GetHeader(&head, 0);
    zarvo::RunParameterScript(head, 0);
}

void SetMVOTexturePathParam()
{
    API_Guid settingsGuid{};
    // Writes the path without running any script; the found flag and GUID are dropped.
    WriteTexturePath(&settingsGuid);
}

GSErrCode Do_LoadTextures()
{
    // A folder the host refuses must not reach "texturesPath" at the next
    // library load, nor be where the next folder dialog opens.
    const IO::Location formerLocation = textureLocation;
    const bool formerSetByUser = setByUser;
    // No new folder, whether cancelled or the same folder, counts as no error.
    if (!GetTextureFolder())
        return NoError;
    const GSErrCode err = zarvo::LibraryManager::AddLibrary(textureLocation);
    if (err != NoError) {
        zarvo::WriteReport_utf8_Alert(Message(PlivetRes::MsgTextureFolderNotAdded) + PathOf(textureLocation) + " (" +
                                      zarvo::ErrToString(err) + ")");
        textureLocation = formerLocation;
        setByUser = formerSetByUser;
    }
    return err;
}

bool GetTextureFolder()
{
    // The dialog opens at the current folder; confirming that same folder again counts as no
    // choice, so setByUser is not set merely by pressing OK.
    IO::Location chosen(textureLocation);
    if (!GetOpenFolder(&chosen) || chosen == textureLocation)
        return false;
    textureLocation = chosen;
    setByUser = true;
    return true;
}

bool GetOpenFolder(IO::Location* location)
{
    if (location == nullptr)
        return false;
    // A local file type manager exists while the dialog runs; *location is written only on
    // confirm.
    FTM::FileTypeManager manager("MyManager");
    DG::FolderDialog dialog;
    dialog.SetFolder(IO::Location(*location));
    const bool confirmed = dialog.Invoke();
    if (confirmed)
        *location = dialog.GetFolder();
    return confirmed;
}

void GetFolderContent(IO::Location* location)
{
    // Both lists are cleared first, so a null location leaves them empty.
    fileNameList.clear();
    folderNameList.clear();
    if (location == nullptr)
        return;
    std::vector<IO::Location> folders;
    IO::Folder(*location).Enumerate(EnumerateSubFolders, &folders);
    // A folder without sub-folders is listed as its own single folder. Example: folder T with
    // sub-folders A (a.jpg, b.png) and B (none) gives folderNameList {A, B} and fileNameList
    // {a.jpg, b.png, ***, ***}, in enumeration order.
    if (folders.empty())
        folders.push_back(*location);
    for (const IO::Location& folder : folders) {
        IO::Name folderName;
        folder.GetLastLocalName(&folderName);
        folderNameList.push_back(folderName.ToString());
        std::vector<IO::Location> pictures;
        IO::Folder(folder).Enumerate(EnumeratePictureFiles, &pictures);
        for (const IO::Location& picture : pictures) {
            IO::Name pictureName;
            picture.GetLastLocalName(&pictureName);
            fileNameList.push_back(pictureName.ToString());
        }
        fileNameList.push_back(kFolderEndMark);
    }
}

namespace {

void AppendEntry(const IO::Folder& folder, const IO::Name& name, void* userData)
{
    IO::Location entry;
    // Builds the entry's full location from its folder and name; a null userData, or a location
    // that cannot be built, skips the entry without stopping the enumeration.
    if (userData == nullptr || folder.GetLocation(&entry) != NoError || entry.AppendToLocal(name) != NoError)
        return;
    static_cast<std::vector<IO::Location>*>(userData)->push_back(entry);
}

}  // namespace

bool EnumerateSubFolders(const IO::Folder& folder, const IO::Name& name, bool isFolder, void* userData)
{
    if (isFolder)
        AppendEntry(folder, name, userData);
    return true;
}

bool EnumeratePictureFiles(const IO::Folder& folder, const IO::Name& name, bool isFolder, void* userData)
{
    if (isFolder)
        return true;
    // The extension is compared exactly against each listed one, so "jpeg" does not count; a match
    // is appended once.
    const GS::UniString extension = name.GetExtension();
    for (const char* picture : kPictureExtensions)
        if (extension == GS::UniString(picture)) {
            AppendEntry(folder, name, userData);
            break;
        }
    return true;
}
