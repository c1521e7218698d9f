// The resource modules of the add-ons the simulated host has loaded.
#pragma once

#include "RS.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sim::Resources {

struct DialogItem {
    short item = 0;
    RSDialogItemKind kind = RSItem_StaticText;
    std::string text;
};

struct Dialog {
    GSResID id = 0;
    std::string title;
    short width = 0;
    short height = 0;
    std::vector<DialogItem> items;
};

struct Menu {
    GSResID id = 0;
    std::string title;
    std::vector<std::string> items;  // item k is items[k - 1]
};

// Copies a compiled resource file into the host and returns its new module
// (never InvalidResModule). The file's memory may go away afterwards.
GSResModule Register(const RSResourceFile& file);
// Forgets a module; unknown modules are ignored.
void Unregister(GSResModule module);

// Lookups; nothing when the module, the resource or the item is missing.
std::optional<std::string> String(GSResModule module, GSResID listId, Int32 index);
std::optional<std::vector<std::string>> StringList(GSResModule module, GSResID listId);
std::optional<std::vector<std::string>> PromptList(GSResModule module, GSResID listId);
std::optional<Menu> FindMenu(GSResModule module, GSResID menuId);
std::optional<Dialog> FindDialog(GSResModule module, GSResID dialogId);
bool HasIcon(GSResModule module, GSResID iconId);
std::vector<GSResID> IconIds(GSResModule module);

}  // namespace sim::Resources
