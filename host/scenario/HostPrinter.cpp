/*
 * Turns the simulated host's record of a loaded add-on into indented plain-text lines.
 * PrintStartUp reports the answers to CheckEnvironment, RegisterInterface and Initialize, then the
 * menus, notification handlers and palettes the add-on registered. PrintShutDown reports
 * FreeData's answer and what was left behind. PrintNewEvents reads several host logs that grow
 * during a run and keeps one cursor per log in the printer, so each call prints only the entries
 * added since the previous call.
 */
#include "scenario/HostPrinter.hpp"

#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Interface.hpp"
#include "sim/Library.hpp"
#include "sim/Memory.hpp"
#include "sim/Notifications.hpp"
#include "sim/Platform.hpp"
#include "sim/Report.hpp"
#include "sim/Resources.hpp"
#include "sim/Undo.hpp"

#include <cstdio>

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Always eight uppercase hex digits, e.g. 0x1F prints as 0x0000001F; used for error codes, event
// masks, palette reference IDs and flags.
std::string Hex(UInt32 value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", value);
    return buf;
}

// Only the three listed enum values get a name; any other value the add-on stored prints as
// "unknown" instead of failing.
const char* AddonTypeText(API_AddonType type)
{
    switch (type) {
        case APIAddon_DontRegister:
            return "do not register";
        case APIAddon_Normal:
            return "load on demand";
        case APIAddon_Preload:
            return "preload";
    }
    return "unknown";
}

// An empty optional means the host never called that entry point, which prints differently from
// any error code it could have returned.
std::string Optional(const std::optional<GSErrCode>& err)
{
    return err ? HostPrinter::ErrText(*err) : std::string("not called");
}

}  // namespace

// NoError prints by name and any other code as the hex of its unsigned bit pattern, so -1 prints
// as 0xFFFFFFFF.
std::string HostPrinter::ErrText(GSErrCode err) { return err == NoError ? "NoError" : Hex(UInt32(err)); }

void HostPrinter::PrintStartUp(const sim::LoadedAddOn& addOn)
{
    out << "start-up of " << addOn.Path() << " (host " << PLIVET_HOST_VERSION << ")\n";
    // The CheckEnvironment line appears only when the add-on gave a type; the name and description
    // come from the environment record it filled in.
    if (addOn.AddonType()) {
        out << "  CheckEnvironment: " << int(*addOn.AddonType()) << " (" << AddonTypeText(*addOn.AddonType())
            << "), name " << Quoted(addOn.Envir().addOnInfo.name.ToUtf8()) << ", description "
            << Quoted(addOn.Envir().addOnInfo.description.ToUtf8()) << "\n";
    }
    out << "  RegisterInterface: " << Optional(addOn.RegisterInterfaceResult()) << "\n";
    // Each registered menu is looked up by its resource ID in the add-on's own resource module; a
    // missing resource is printed, not skipped, so the mismatch shows in the output.
    for (const auto& menu : sim::Interface::Menus()) {
        auto resource = sim::Resources::FindMenu(addOn.ResModule(), menu.menuResID);
        out << "    menu " << menu.menuResID << " "
            << (resource ? Quoted(resource->title) + " (" + std::to_string(resource->items.size()) + " items)"
                         : std::string("(no such menu resource)"))
            << ", prompts " << menu.promptResID << ", position " << menu.menuPosCode << ", flags " << menu.flags
            << (menu.handler != nullptr ? ", handler installed" : ", no handler") << "\n";
    }
    out << "    built-in library registered: " << (sim::Library::BuiltInLibraryRegistered() ? "yes" : "no") << "\n";
    out << "  Initialize: " << Optional(addOn.InitializeResult()) << "\n";
    out << "    kept in memory: " << (sim::AddOn::KeptInMemory() ? "yes" : "no") << "\n";
    out << "    element observer: " << (sim::Notifications::ElementObserver() != nullptr ? "installed" : "none")
        << "\n";
    out << "    new elements caught:";
    for (API_ElemTypeID type : sim::Notifications::CaughtNewElementTypes())
        out << " " << int(type);
    out << "\n";
    out << "    project events: "
        << (sim::Notifications::ProjectEventHandler() != nullptr ? Hex(sim::Notifications::ProjectEventMask())
                                                                 : std::string("none"))
        << "\n";
    out << "    selection changes: " << (sim::Notifications::SelectionHandler() != nullptr ? "installed" : "none")
        << "\n";
    for (const auto& palette : sim::AddOn::Palettes())
        out << "    palette " << Hex(UInt32(palette.referenceID)) << " {" << palette.guid.ToUniString().ToUtf8()
            << "}, flags " << Hex(palette.controlFlags) << "\n";
}

void HostPrinter::PrintNewEvents()
{
    const auto& lines = sim::Report::Lines();
    // The cursor is a member and advances in the loop header, so after the loop it equals the
    // log's size and the next call starts at the first unseen line.
    for (; reportLines < lines.size(); ++reportLines)
        out << "  report" << (lines[reportLines].alert ? " (alert)" : "") << ": " << lines[reportLines].text << "\n";
    const auto& shown = sim::Dialogs::Alerts();
    for (; alerts < shown.size(); ++alerts) {
        const auto& a = shown[alerts];
        out << "  alert: " << Quoted(a.texts[0]) << " " << Quoted(a.texts[1]) << ", answered with button "
            << a.answer << "\n";
    }
    const auto& runs = sim::Dialogs::Runs();
    for (; dialogRuns < runs.size(); ++dialogRuns) {
        const auto& run = runs[dialogRuns];
        out << "  dialog " << run.dialogId << ": clicks";
        for (short item : run.clicksSent)
            out << " " << item;
        // A result of 0 is read as the host having closed the dialog itself; any other value is
        // the item that closed it.
        out << (run.result != 0 ? ", closed by item " + std::to_string(run.result) : ", closed by the host")
            << "\n";
        for (const auto& item : run.itemTexts)
            out << "    item " << item.first << ": " << Quoted(item.second) << "\n";
    }
    // The titles are held by value. If undo steps disappear so that the list becomes shorter than
    // the cursor, nothing is printed until the list grows past the cursor again.
    const auto titles = sim::Undo::StepTitles();
    for (; undoSteps < titles.size(); ++undoSteps)
        out << "  undo step: " << Quoted(titles[undoSteps]) << "\n";
    const auto& opened = sim::Platform::OpenedUrls();
    for (; urls < opened.size(); ++urls)
        out << "  opened: " << opened[urls] << "\n";
    const auto& escaped = sim::AddOn::Escapes();
    for (; escapes < escaped.size(); ++escapes)
        out << "  EXCEPTION reached the host in " << escaped[escapes].where << ": " << escaped[escapes].what << "\n";
}

// The live memory count is read after FreeData, so any non-zero value is host memory the add-on
// still holds at the end.
void HostPrinter::PrintShutDown(const sim::LoadedAddOn& addOn)
{
    out << "shut-down\n";
    out << "  FreeData: " << Optional(addOn.FreeDataResult()) << "\n";
    out << "  palettes still registered: " << sim::AddOn::Palettes().size() << "\n";
    out << "  host memory still held by the add-on: " << sim::Memory::Live() << "\n";
}
