// The add-on's library folder, the texture folder and the texture setting of
// the project's view options.
//
// The library folder "zarvo_Plivet" lies beside the add-on file and holds the
// tile library parts; its "textures" folder is the default texture folder.
// The texture folder's path reaches the tile objects through the string
// parameter "texturesPath" of the add-on's library-global object
// {2DCAFC99-093C-4B1E-9894-B68B8BC6DA02} in the view options.
#pragma once

#include "GSRoot.hpp"
#include "IO.hpp"

#include <vector>

// The texture folder: empty until the first successful library load or the
// first folder the user chooses.
extern IO::Location textureLocation;
// True once the user has chosen a texture folder other than the current one;
// library loads then keep the user's folder.
extern bool setByUser;
// What GetFolderContent found: the folders' names, and per folder its picture
// file names followed by "***".
extern std::vector<GS::UniString> fileNameList;
extern std::vector<GS::UniString> folderNameList;

void SetByUser(bool byUser);
bool GetSetByUser();

// The library load of menu item 1: the update offer, then the library folder
// added and its wall-tile part checked, then the texture folder (the default
// unless the user chose one) written into "texturesPath". When the folder
// cannot be added or the part is missing, string 18 is reported with an alert
// (unless silent) and nothing else changes.
void Do_Load_Library(bool silent);

// Makes the default texture folder ("zarvo_Plivet/textures" beside the add-on
// file) the texture folder and writes its path to the report window.
void InitTextureLocation();

// Writes the texture folder's path into "texturesPath" of the add-on's
// library-global record; with runScript, then runs that object's parameter
// script. Nothing is written when the view options hold no such record. A path
// longer than the parameter's 255 UTF-16 units is not written (nor cut): the
// parameter keeps its value and one report line says why.
void SetMVOInitParams(bool runScript);
void SetMVOTexturePathParam();

// The palette's texture-folder command: lets the user choose a folder; a new
// one becomes the texture folder and is added to the libraries. When the host
// refuses the addition, that is reported with the error's name and the texture
// folder and its chosen-by-user mark stay as they were. Returns the addition's
// error, or NoError when no new folder was chosen. "texturesPath" follows at
// the next library load.
GSErrCode Do_LoadTextures();
// True when the user chose a folder other than the texture folder; it then
// becomes the texture folder and counts as chosen by the user.
bool GetTextureFolder();
// Runs the host's folder dialog starting at *location; when the user confirms,
// *location becomes the chosen folder. False for a null location or a cancel.
bool GetOpenFolder(IO::Location* location);

// Lists the folder's sub-folders (or the folder itself when it has none) into
// folderNameList and their picture files into fileNameList.
void GetFolderContent(IO::Location* location);
// Folder enumeration callbacks; userData is a std::vector<IO::Location>*.
// The first collects sub-folders, the second files whose extension is exactly
// one of "jpg", "png", "bmp", "tiff", "tga". Both go on to the next entry.
bool EnumerateSubFolders(const IO::Folder& folder, const IO::Name& name, bool isFolder, void* userData);
bool EnumeratePictureFiles(const IO::Folder& folder, const IO::Name& name, bool isFolder, void* userData);
