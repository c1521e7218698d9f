// The host's start-up of the real add-on file: CheckEnvironment, RegisterInterface
// and Initialize, what each registers, and how each reports a failure.
#include "HostNames.h"
#include "PluginFixture.h"

#include "ACAPI_AddOn.h"
#include "sim/Interface.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Notifications.hpp"
#include "sim/Report.hpp"
#include "sim/Resources.hpp"
#include "sim/Dialogs.hpp"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::NotNull;

namespace {

// Same GUID string as in PaletteMenuTest.cpp; the palette registration is checked against the GUID
// and against its hash.
GS::Guid PaletteGuid()
{
    GS::Guid guid;
    guid.ConvertFromString("{9500EE91-6576-40E6-93EC-8848CA80D16E}");
    return guid;
}

// Index of the first journal entry with this name, or the journal's size when the call never
// happened; e.g. with journal {A, B}, FirstCall("B") is 1 and FirstCall("C") is 2, so an absent
// name sorts after every present one.
std::size_t FirstCall(const std::string& name)
{
    auto names = sim::Journal::Names();
    return std::size_t(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

TEST_F(PluginTest, CheckEnvironmentNamesTheAddOnFromItsResourcesAndAsksToBePreloaded)
{
    EXPECT_EQ(addOn->CallCheckEnvironment(), APIAddon_Preload);
    // Pins the numeric value the host receives for the preload answer.
    EXPECT_EQ(int(APIAddon_Preload), 2);
    EXPECT_EQ(addOn->Envir().addOnInfo.name.ToUtf8(), "Plivet");
    EXPECT_EQ(addOn->Envir().addOnInfo.description.ToUtf8(),
              sim::Resources::String(addOn->ResModule(), 32000, 2).value_or("(missing)"));
    EXPECT_FALSE(addOn->Envir().addOnInfo.description.IsEmpty());
}

TEST_F(PluginTest, StartUpRunsTheEntryPointsInOrderAndRegistersEverything)
{
    StartUp();
    ASSERT_EQ(addOn->AddonType(), APIAddon_Preload);
    EXPECT_EQ(addOn->RegisterInterfaceResult(), NoError);
    EXPECT_EQ(addOn->InitializeResult(), NoError);
    // Start-up alone never runs FreeData, so no result has been recorded.
    EXPECT_FALSE(addOn->FreeDataResult().has_value());

    // Menus: 32700 with the handler, 32710 with its prompts at position 12 and none.
    const auto& menus = sim::Interface::Menus();
    // Two menus in registration order: the first carries the handler, the second only prompts and
    // is placed with position code 12.
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].menuResID, 32700);
    EXPECT_EQ(menus[0].promptResID, 0);
    EXPECT_EQ(menus[0].menuPosCode, 0);
    EXPECT_EQ(menus[0].flags, 0u);
    EXPECT_THAT(menus[0].handler, NotNull());
    EXPECT_EQ(menus[1].menuResID, 32710);
    EXPECT_EQ(menus[1].promptResID, 32710);
    EXPECT_EQ(menus[1].menuPosCode, 12);
    EXPECT_EQ(menus[1].flags, 0u);
    EXPECT_EQ(menus[1].handler, nullptr);
    // Registration is closed once RegisterInterface has returned, and the built-in library was
    // registered during it.
    EXPECT_FALSE(sim::Interface::InRegistrationPhase());
    EXPECT_TRUE(sim::Library::BuiltInLibraryRegistered());

    // Handlers: one element handler for the observer and both new-element kinds.
    EXPECT_TRUE(sim::AddOn::KeptInMemory());
    APIElementEventHandlerProc* observer = sim::Notifications::ElementObserver();
    ASSERT_THAT(observer, NotNull());
    // Walls and openings share the one observer function, and no other new-element type is caught.
    EXPECT_EQ(sim::Notifications::NewElementHandler(API_WallID), observer);
    EXPECT_EQ(sim::Notifications::NewElementHandler(API_OpeningID), observer);
    EXPECT_EQ(sim::Notifications::CaughtNewElementTypes().size(), 2u);
    EXPECT_THAT(sim::Notifications::ProjectEventHandler(), NotNull());
    // All bits set: the project handler is called for every project event.
    EXPECT_EQ(sim::Notifications::ProjectEventMask(), 0xFFFFFFFFu);
    EXPECT_THAT(sim::Notifications::SelectionHandler(), NotNull());

    // The palette under its GUID and the reference id derived from it.
    const auto& palettes = sim::AddOn::Palettes();
    ASSERT_EQ(palettes.size(), 1u);
    // The reference id is the GUID's hash value narrowed to Int32, so it can be negative; messages
    // carrying another id are ignored, as PaletteMessagesForAnotherReferenceIdAreIgnored checks.
    EXPECT_EQ(palettes[0].referenceID, Int32(PaletteGuid().GetHashValue()));
    EXPECT_EQ(palettes[0].guid, PaletteGuid());
    // Control flags as the add-on passes them, compared as a single number.
    EXPECT_EQ(palettes[0].controlFlags, 0x97u);
    EXPECT_THAT(palettes[0].callback, NotNull());

    // Keeping in memory comes first in Initialize, the palette last.
    EXPECT_LT(FirstCall("RSGetIndString"), FirstCall(kRegisterMenu));
    EXPECT_LT(FirstCall(kRegisterMenu), FirstCall("ACAPI_KeepInMemory"));
    EXPECT_LT(FirstCall("ACAPI_KeepInMemory"), FirstCall("ACAPI_RegisterModelessWindow"));
    EXPECT_EQ(sim::Journal::Names().back(), "ACAPI_RegisterModelessWindow");

    EXPECT_THAT(sim::Report::Lines(), IsEmpty());
}

TEST_F(PluginTest, HandlersAnswerTheHostWithoutDoingAnything)
{
    StartUp();
    // Both handlers return NoError and write nothing to the report window.
    EXPECT_EQ(sim::Notifications::ProjectEvent(APINotify_Save), NoError);
    EXPECT_EQ(sim::Notifications::SelectionChanged(nullptr), NoError);
    // No palette yet: the host hears that it is not visible.
    EXPECT_EQ(sim::AddOn::AskPaletteVisible(sim::AddOn::Palettes().at(0).referenceID), std::optional<bool>(false));
    EXPECT_THAT(sim::Report::Lines(), IsEmpty());
}

TEST_F(PluginTest, PaletteMessagesForAnotherReferenceIdAreIgnored)
{
    StartUp();
    const Int32 ours = sim::AddOn::Palettes().at(0).referenceID;
    bool visible = true;
    auto callback = sim::AddOn::Palettes().at(0).callback;
    // A message carrying another reference id returns NoError but leaves the out value untouched,
    // so the true set above survives, where this palette's own answer before any show would be
    // false.
    EXPECT_EQ(callback(ours + 1, APIPalMsg_IsPaletteVisible, reinterpret_cast<long long>(&visible)), NoError);
    EXPECT_TRUE(visible);
}

TEST_F(PluginTest, RegisterInterfaceReturnsTheLibraryResultWhateverTheMenusGave)
{
    struct Case {
        const char* name;
        bool menusFail;
        GSErrCode libraryError;
    };
    const Case cases[] = {
        {"all succeed", false, NoError},
        {"menus fail, library succeeds", true, NoError},
        {"menus succeed, library fails", false, APIERR_GENERAL},
        {"everything fails", true, APIERR_NOTSUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh simulator with the same add-on still loaded, and runs
        // RegisterInterface alone.
        sim::Reset();
        // FailAlways refuses both menu registrations; Fail below makes only the library
        // registration fail.
        if (c.menusFail)
            sim::Faults::FailAlways(kRegisterMenu, APIERR_REFUSEDCMD);
        if (c.libraryError != NoError)
            sim::Faults::Fail(kRegisterBuiltInLibrary, c.libraryError);
        // The return value follows the library registration in every case, including when both
        // menus failed.
        EXPECT_EQ(addOn->CallRegisterInterface(), c.libraryError);
        // Both menus are tried even after the first one failed.
        EXPECT_EQ(sim::Journal::Count(kRegisterMenu), 2u);
        EXPECT_EQ(sim::Interface::Menus().size(), c.menusFail ? 0u : 2u);
        // A missing menu is explained in the report window; the library's
        // result goes to the host instead.
        EXPECT_EQ(sim::Report::Lines().size(), c.menusFail ? 2u : 0u);
    }
}

TEST_F(PluginTest, AMenuThatCannotBeSetUpIsNamedInTheReportWindowAndStartUpGoesOn)
{
    struct Case {
        const char* function;
        int onCall;
        GSErrCode error;
        std::vector<std::string> reports;
        std::size_t menus;
        bool handler;  // of the first menu registered
    };
    const Case cases[] = {
        // Without menu 32700 its handler has nowhere to go either.
        {kRegisterMenu, 1, APIERR_REFUSEDCMD,
         {"Plivet: menu 32700 could not be registered: APIERR_REFUSEDCMD",
          "Plivet: the handler of menu 32700 could not be installed: APIERR_BADID"},
         1, false},
        {kRegisterMenu, 2, APIERR_BADPARS, {"Plivet: menu 32710 could not be registered: APIERR_BADPARS"}, 1, true},
        {kInstallMenuHandler, 1, APIERR_GENERAL,
         {"Plivet: the handler of menu 32700 could not be installed: APIERR_GENERAL"}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reports.front());
        sim::Reset();
        // Fails only the onCall-th call of the function, so the other menu and every later step
        // succeed.
        sim::Faults::Fail(c.function, c.error, c.onCall);
        // The whole start-up runs, so in the first case Initialize's handler installation meets a
        // missing menu 32700 and reports APIERR_BADID.
        StartUp();
        // Menu failures change neither the RegisterInterface nor the Initialize result.
        EXPECT_EQ(addOn->RegisterInterfaceResult(), NoError);
        EXPECT_EQ(addOn->InitializeResult(), NoError);
        std::vector<std::string> reports;
        for (const auto& line : sim::Report::Lines()) {
            reports.push_back(line.text);
            // Written for the record, not as an alert that would hold up the start.
            EXPECT_FALSE(line.alert);
        }
        EXPECT_EQ(reports, c.reports);
        ASSERT_EQ(sim::Interface::Menus().size(), c.menus);
        // Menus()[0] is the first menu that did get registered: in the first case that is 32710,
        // which never has a handler.
        EXPECT_EQ(sim::Interface::Menus()[0].handler != nullptr, c.handler);
        // The rest of the add-on is in place.
        EXPECT_EQ(sim::AddOn::Palettes().size(), 1u);
        EXPECT_THAT(sim::Notifications::ElementObserver(), NotNull());
    }
}

TEST_F(PluginTest, InitializeReturnsThePaletteRegistrationResultOnly)
{
    // The entry points are called one by one so that the faults set below hit only Initialize.
    addOn->CallCheckEnvironment();
    addOn->CallRegisterInterface();
    // Every other step of Initialize failing changes nothing.
    for (const char* other : kInitializeRegistrations)
        sim::Faults::FailAlways(other, APIERR_GENERAL);
    // Initialize still returns NoError: only the palette registration's result is returned, and
    // that registration succeeds here.
    EXPECT_EQ(addOn->CallInitialize(), NoError);
    for (const char* other : kInitializeRegistrations)
        EXPECT_TRUE(sim::Journal::Called(other)) << other;
    EXPECT_EQ(sim::AddOn::Palettes().size(), 1u);
    // Of those, only the menu handler is reported.
    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    EXPECT_EQ(sim::Report::Lines()[0].text, "Plivet: the handler of menu 32700 could not be installed: APIERR_GENERAL");
}

TEST_F(PluginTest, InitializeReportsAPaletteThatCannotBeRegistered)
{
    addOn->CallCheckEnvironment();
    addOn->CallRegisterInterface();
    // The palette registration fails once, and Initialize passes that error on to the host.
    sim::Faults::Fail("ACAPI_RegisterModelessWindow", APIERR_WINDEXIST);
    EXPECT_EQ(addOn->CallInitialize(), APIERR_WINDEXIST);
    EXPECT_THAT(sim::AddOn::Palettes(), IsEmpty());
    // The handlers were installed all the same.
    EXPECT_THAT(sim::Notifications::ElementObserver(), NotNull());
}

TEST_F(PluginTest, AFailedNameReadLeavesTheFieldAndStillAsksForPreload)
{
    // The first RSGetIndString call is the name read; later reads such as the description still
    // succeed.
    sim::Faults::Fail("RSGetIndString", APIERR_GENERAL);  // the name
    EXPECT_EQ(addOn->CallCheckEnvironment(), APIAddon_Preload);
    // The name field is left as it was: empty.
    EXPECT_TRUE(addOn->Envir().addOnInfo.name.IsEmpty());
    EXPECT_FALSE(addOn->Envir().addOnInfo.description.IsEmpty());
}

TEST_F(PluginTest, AnExceptionInAnEntryPointIsReportedAndGivesTheUsualAnswer)
{
    // The host's string reader runs out of memory; the text holds a '%' on purpose.
    sim::FrameworkFaults::ThrowOnNextCall("RSGetIndString", "out of memory at 100%s");
    // CheckEnvironment catches the exception, reports it and still answers preload.
    EXPECT_EQ(addOn->CallCheckEnvironment(), APIAddon_Preload);
    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    // Written verbatim: the "%s" is not expanded, so the message reaches the report as text rather
    // than as a format string.
    EXPECT_EQ(sim::Report::Lines()[0].text, "out of memory at 100%s");
    // Written as an alert, unlike the menu failures during start-up.
    EXPECT_TRUE(sim::Report::Lines()[0].alert);
    EXPECT_THAT(sim::AddOn::Escapes(), IsEmpty());
}

TEST_F(PluginTest, FreeDataUnregistersThePaletteAndAlwaysSucceeds)
{
    StartUp();
    ASSERT_EQ(sim::AddOn::Palettes().size(), 1u);
    // FreeData unregisters the palette that Initialize registered.
    EXPECT_EQ(addOn->CallFreeData(), NoError);
    EXPECT_THAT(sim::AddOn::Palettes(), IsEmpty());
    EXPECT_EQ(sim::Journal::Count("ACAPI_UnregisterModelessWindow"), 1u);
    // A second call finds nothing to unregister and still answers NoError.
    EXPECT_EQ(addOn->CallFreeData(), NoError);
}

TEST_F(PluginTest, ShutDownRunsFreeDataOnceAfterInitialize)
{
    StartUp();
    // ShutDown after start-up gives FreeData's result; a second ShutDown gives the same answer
    // without running FreeData again, as the single unregister count shows.
    EXPECT_EQ(addOn->ShutDown(), std::optional<GSErrCode>(NoError));
    EXPECT_EQ(addOn->ShutDown(), std::optional<GSErrCode>(NoError));
    EXPECT_EQ(sim::Journal::Count("ACAPI_UnregisterModelessWindow"), 1u);
}
