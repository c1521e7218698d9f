// Ids of the add-on's resources (its resource file is PlivetResources.cpp).
#pragma once

#include "RS.hpp"

namespace PlivetRes {

constexpr GSResID AddOnInfoStrings = 32000;  // 1 name, 2 description
constexpr GSResID PaletteLabels = 201;       // 1 to 4: the palette's tools
constexpr GSResID Messages = 32600;          // messages and alert texts, by index below
constexpr GSResID MainMenu = 32700;
constexpr GSResID SecondMenu = 32710;        // also its prompt list
constexpr GSResID AboutDialog = 32501;
constexpr GSResID FirstToolIcon = 32610;     // 32610 to 32613, one per palette tool

// Items of the main menu.
constexpr Int32 MenuShowPalette = 1;
constexpr Int32 MenuUserGuide = 3;
constexpr Int32 MenuAbout = 4;

// Items of the about dialog.
constexpr short AboutVersionText = 2;
constexpr short AboutCloseButton = 3;

// Messages of list 32600.
constexpr Int32 MsgSelectionUnreadable = 10;
constexpr Int32 MsgNotWallOrSlab = 13;
constexpr Int32 MsgTilePartMissing = 14;
constexpr Int32 MsgWrongObjectChosen = 16;
constexpr Int32 MsgCannotTileElement = 17;
constexpr Int32 MsgLibraryNotLoaded = 18;
constexpr Int32 MsgWallNotVertical = 19;
constexpr Int32 MsgWallCurved = 20;
constexpr Int32 MsgTexturePathTooLong = 21;     // followed by the path
constexpr Int32 MsgTextureFolderNotAdded = 22;  // followed by the path and the error's name
constexpr Int32 MsgUpdateAvailable = 24;
constexpr Int32 MsgUpdateQuestion = 25;
constexpr Int32 MsgUpdateOpenButton = 26;
constexpr Int32 MsgUpdateLaterButton = 27;

}  // namespace PlivetRes
