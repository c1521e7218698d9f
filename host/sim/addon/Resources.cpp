/*
 * Keeps per-module resource tables (string lists, prompt lists, menus, dialogs and icon rows) in
 * one process-wide state and serves the exported string lookups from them. Register deep-copies
 * every table of a resource file into owned strings and hands back a new module id; the lookup
 * functions find that module and return copies wrapped in optional, with nullopt for an unknown
 * module or id. The exported string functions first pass Enter, which can refuse the call, then
 * resolve a 1-based index through String.
 */
#include "ACAPI_AddOn.h"
#include "sim/Dialogs.hpp"
#include "sim/Journal.hpp"
#include "sim/Resources.hpp"

#include <cstring>
#include <map>

namespace sim::Resources {
namespace {

// One registered module's tables, each keyed by resource id; when a file repeats an id, the later
// entry replaces the earlier one.
struct Module {
    std::map<GSResID, std::vector<std::string>> stringLists;
    std::map<GSResID, std::vector<std::string>> promptLists;
    std::map<GSResID, Menu> menus;
    std::map<GSResID, Dialog> dialogs;
    std::map<GSResID, std::vector<std::string>> icons;
};

// Module ids start at 1 and only count up, so Register never returns 0 and never reuses the id of
// an unregistered module.
struct State {
    std::map<GSResModule, Module> modules;
    GSResModule next = 1;
};

State& S()
{
    // Allocated once and never deleted, so the state is never destroyed at program exit.
    static State* state = new State;
    return *state;
}

std::string Text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

// A null array yields an empty list even when count is nonzero, and a null entry becomes an empty
// string.
std::vector<std::string> Texts(const char* const* items, UInt32 count)
{
    std::vector<std::string> out;
    if (items == nullptr)
        return out;
    for (UInt32 i = 0; i < count; ++i)
        out.push_back(Text(items[i]));
    return out;
}

void CopyLists(const RSStringListRes* lists, UInt32 count, std::map<GSResID, std::vector<std::string>>& into)
{
    if (lists == nullptr)
        return;
    for (UInt32 i = 0; i < count; ++i)
        into[lists[i].id] = Texts(lists[i].items, lists[i].count);
}

// The pointer is into the map node, so it stays valid until Unregister erases that module.
const Module* Find(GSResModule module)
{
    auto it = S().modules.find(module);
    return it == S().modules.end() ? nullptr : &it->second;
}

}  // namespace

// The module is fully built before an id is taken, so a module only becomes visible once all of
// its tables are copied.
GSResModule Register(const RSResourceFile& file)
{
    Module m;
    CopyLists(file.stringLists, file.stringListCount, m.stringLists);
    CopyLists(file.promptLists, file.promptListCount, m.promptLists);
    if (file.menus != nullptr)
        for (UInt32 i = 0; i < file.menuCount; ++i)
            m.menus[file.menus[i].id] =
                Menu{file.menus[i].id, Text(file.menus[i].title), Texts(file.menus[i].items, file.menus[i].count)};
    if (file.dialogs != nullptr)
        for (UInt32 i = 0; i < file.dialogCount; ++i) {
            const RSDialogRes& d = file.dialogs[i];
            // The item list starts empty and is filled from the file below; a null item array
            // leaves the dialog with no items.
            Dialog dialog{d.id, Text(d.title), d.width, d.height, {}};
            if (d.items != nullptr)
                for (UInt32 k = 0; k < d.count; ++k)
                    dialog.items.push_back(DialogItem{d.items[k].item, d.items[k].kind, Text(d.items[k].text)});
            m.dialogs[d.id] = std::move(dialog);
        }
    if (file.icons != nullptr)
        for (UInt32 i = 0; i < file.iconCount; ++i)
            m.icons[file.icons[i].id] = Texts(file.icons[i].rows, file.icons[i].rowCount);
    GSResModule id = S().next++;
    S().modules[id] = std::move(m);
    return id;
}

// Erasing an unknown id does nothing.
void Unregister(GSResModule module) { S().modules.erase(module); }

std::optional<std::vector<std::string>> StringList(GSResModule module, GSResID listId)
{
    const Module* m = Find(module);
    if (m == nullptr || m->stringLists.count(listId) == 0)
        return std::nullopt;
    return m->stringLists.at(listId);
}

std::optional<std::string> String(GSResModule module, GSResID listId, Int32 index)
{
    auto list = StringList(module, listId);
    // The index is 1-based: for a list of three strings, index 1 gives element 0 and index 3 gives
    // element 2, while 0, negative values and 4 give nullopt.
    if (!list || index < 1 || std::size_t(index) > list->size())
        return std::nullopt;
    return (*list)[std::size_t(index) - 1];
}

std::optional<std::vector<std::string>> PromptList(GSResModule module, GSResID listId)
{
    const Module* m = Find(module);
    if (m == nullptr || m->promptLists.count(listId) == 0)
        return std::nullopt;
    return m->promptLists.at(listId);
}

std::optional<Menu> FindMenu(GSResModule module, GSResID menuId)
{
    const Module* m = Find(module);
    if (m == nullptr || m->menus.count(menuId) == 0)
        return std::nullopt;
    return m->menus.at(menuId);
}

std::optional<Dialog> FindDialog(GSResModule module, GSResID dialogId)
{
    const Module* m = Find(module);
    if (m == nullptr || m->dialogs.count(dialogId) == 0)
        return std::nullopt;
    return m->dialogs.at(dialogId);
}

bool HasIcon(GSResModule module, GSResID iconId)
{
    const Module* m = Find(module);
    return m != nullptr && m->icons.count(iconId) != 0;
}

std::vector<GSResID> IconIds(GSResModule module)
{
    std::vector<GSResID> ids;
    if (const Module* m = Find(module))
        for (const auto& icon : m->icons)
            ids.push_back(icon.first);
    return ids;
}

}  // namespace sim::Resources

// Enter runs first, so a refused call returns false before the lookup and leaves *str untouched.
bool RSGetIndString(GS::UniString* str, GSResID resID, Int32 index, GSResModule resModule)
{
    if (sim::Enter("RSGetIndString") != NoError)
        return false;
    // The framework fault hook is called for this function before the lookup; the UniString
    // variant below does not call it.
    sim::FrameworkFaults::MaybeThrow("RSGetIndString");
    auto text = sim::Resources::String(resModule, resID, index);
    if (str == nullptr || !text)
        return false;
    *str = GS::UniString(*text);
    return true;
}

bool ACAPI_Resource_GetLocUStr(GS::UniString* str, GSResID resID, Int32 index, GSResModule resModule)
{
    if (sim::Enter("ACAPI_Resource_GetLocUStr") != NoError)
        return false;
    auto text = sim::Resources::String(resModule, resID, index);
    if (str == nullptr || !text)
        return false;
    *str = GS::UniString(*text);
    return true;
}

bool ACAPI_Resource_GetLocUStr(GS::UniChar* buffer, USize capacity, GSResID resID, Int32 index,
                               GSResModule resModule)
{
    // The buffer is cleared before anything else, so every failing call leaves an empty string
    // whenever there is room for one.
    if (buffer != nullptr && capacity > 0)
        buffer[0] = 0;
    if (sim::Enter("ACAPI_Resource_GetLocUStr") != NoError || buffer == nullptr)
        return false;
    auto text = sim::Resources::String(resModule, resID, index);
    if (!text)
        return false;
    std::u16string units = GS::Utf8ToUtf16(*text);
    // Capacity counts UTF-16 units including the terminator: "abc" needs 4, so capacity 3 fails
    // and capacity 4 succeeds.
    if (units.size() + 1 > capacity)
        return false;
    std::memcpy(buffer, units.c_str(), (units.size() + 1) * sizeof(GS::UniChar));
    return true;
}

// Capacity counts bytes, and the stored UTF-8 text is copied unconverted; "abc" needs 4 bytes
// including the terminator.
bool ACAPI_Resource_GetLocStr(char* buffer, USize capacity, GSResID resID, Int32 index, GSResModule resModule)
{
    if (buffer != nullptr && capacity > 0)
        buffer[0] = '\0';
    if (sim::Enter("ACAPI_Resource_GetLocStr") != NoError || buffer == nullptr)
        return false;
    auto text = sim::Resources::String(resModule, resID, index);
    if (!text || text->size() + 1 > capacity)
        return false;
    std::memcpy(buffer, text->c_str(), text->size() + 1);
    return true;
}
