// The object settings dialog variants and the tool settings dialog.
#include "ServicesFixture.h"

#include "generic/ElementTypes.h"
#include "generic/Interface.h"

#include "ACAPI_Elements.h"
#include "APIdefs_Errors.h"
#include "sim/ElementRules.hpp"
#include "sim/Interface.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"

#include <cstring>
#include <string>

namespace {

using sim::Interface::DialogAnswer;

// Loads a part with unique ID {TILE}, ratios 1.5 and 0.25 and one real parameter zp_refside;
// tileIndex keeps the library index it got, which the dialogs must report back.
class DialogsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        tileIndex = sim::Library::AddLoadedPart({"{TILE}", u"Tile", {}, 1.5, 0.25, {sim::RealParam("zp_refside", 1)}});
    }

    static const sim::Interface::ObjectSettingsCall& LastCall()
    {
        // The most recent dialog call; call it only after some dialog was shown, as back() needs a
        // non-empty list.
        return sim::Interface::ObjectSettingsCalls().back();
    }

    Int32 tileIndex = 0;
};

// The variant that keeps nothing: the caller learns only whether the user accepted.
TEST_F(DialogsTest, ShowObjectSettingsWithTypeAndTextReleasesItsRecord)
{
    struct Case {
        const char* name;
        DialogAnswer answer;
        bool accepted;
    };
    // Choosing a part counts as accepting; only a cancel makes the call fail.
    const Case cases[] = {
        {"accepted", DialogAnswer::Accepted(), true},
        {"part chosen", DialogAnswer::Choose("{TILE}"), true},
        {"cancelled", DialogAnswer::Cancelled(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting live handles before and after shows the temporary record's parameter handle is
        // freed on each of the three answers, cancel included.
        std::size_t handles = sim::Memory::LiveHandles();
        sim::Interface::QueueObjectSettings(c.answer);
        GSErrCode result = zarvo::Interface::ShowObjectSettings(API_ObjectID, "{TILE}");
        EXPECT_EQ(result == NoError, c.accepted);
        EXPECT_EQ(LastCall().type, API_ObjectID);
        EXPECT_EQ(LastCall().presetUnId, "{TILE}");
        EXPECT_EQ(sim::Memory::LiveHandles(), handles);
    }
}

TEST_F(DialogsTest, ShowObjectSettingsOnARecordStartsFromAZeroedOne)
{
    API_ObjectSettingsPars settings;
    // Filling the record with 0x5A shows the call zeroes it first: the preset stays empty and
    // every checked field comes from the chosen part, with a fresh addPars the caller must
    // dispose.
    std::memset(&settings, 0x5A, sizeof settings);
    sim::Interface::QueueObjectSettings(DialogAnswer::Choose("{TILE}"));
    ASSERT_EQ(zarvo::Interface::ShowObjectSettings(settings, API_ObjectID), NoError);
    EXPECT_EQ(LastCall().presetUnId, "");
    EXPECT_EQ(zarvo::GetTypeId(settings), API_ObjectID);
    EXPECT_EQ(settings.elemDefaults.object.libInd, tileIndex);
    EXPECT_EQ(settings.elemDefaults.object.xRatio, 1.5);
    ASSERT_NE(settings.addPars, nullptr);
    EXPECT_STREQ((*settings.addPars)[0].name, "zp_refside");
    ACAPI_DisposeAddParHdl(&settings.addPars);
}

TEST_F(DialogsTest, PresetTextIsHandedToTheDialog)
{
    API_ObjectSettingsPars settings;
    sim::Interface::QueueObjectSettings(DialogAnswer::Accepted());
    ASSERT_EQ(zarvo::Interface::ShowObjectSettings(settings, API_ObjectID, "{TILE}"), NoError);
    EXPECT_EQ(LastCall().presetUnId, "{TILE}");
    EXPECT_EQ(settings.elemDefaults.object.libInd, tileIndex);
    ACAPI_DisposeAddParHdl(&settings.addPars);

    // The record variant passes the caller's record as it is.
    std::memset(&settings, 0, sizeof settings);
    // The pointer variant is not reset, so the lamp type and the {OTHER} preset it was given reach
    // the dialog; with no answer queued the dialog cancels and addPars stays null.
    zarvo::SetTypeId(settings, API_LampID);
    std::strcpy(settings.subtypeID, "{OTHER}");
    EXPECT_EQ(zarvo::Interface::ShowObjectSettings(&settings), APIERR_CANCEL);
    EXPECT_EQ(LastCall().type, API_LampID);
    EXPECT_EQ(LastCall().presetUnId, "{OTHER}");
    EXPECT_EQ(settings.addPars, nullptr);
}

TEST_F(DialogsTest, TooLongPresetIsRefusedWithoutADialog)
{
    // sizeof(subtypeID) characters leave no room for the terminator, so the text is one too long;
    // both variants refuse it without a dialog, yet the record variant has still reset the record
    // and set its type.
    const std::string tooLong(sizeof(API_ObjectSettingsPars::subtypeID), 'u');
    API_ObjectSettingsPars settings;
    std::memset(&settings, 0x5A, sizeof settings);
    EXPECT_EQ(zarvo::Interface::ShowObjectSettings(settings, API_ObjectID, tooLong.c_str()), APIERR_BADPARS);
    EXPECT_EQ(zarvo::Interface::ShowObjectSettings(API_ObjectID, tooLong.c_str()), APIERR_BADPARS);
    EXPECT_TRUE(sim::Interface::ObjectSettingsCalls().empty());
    EXPECT_EQ(zarvo::GetTypeId(settings), API_ObjectID);
    EXPECT_EQ(settings.addPars, nullptr);
    EXPECT_EQ(settings.subtypeID[0], '\0');

    // A null text presets nothing.
    EXPECT_EQ(zarvo::Interface::ShowObjectSettings(API_ObjectID, nullptr), APIERR_CANCEL);
    // With nothing queued that dialog is cancelled, and it was handed an empty preset.
    EXPECT_EQ(LastCall().presetUnId, "");
}

TEST_F(DialogsTest, ChoosingAPartInTheToolSettingsMakesItTheObjectDefault)
{
    API_ToolBoxItem item{};
    zarvo::SetTypeId(item, API_ObjectID);
    zarvo::SetVariationId(item, APIVarId_Object);

    // A chosen part becomes the object tool's default: its index, yRatio and parameter list all
    // come back through ACAPI_Element_GetDefaults, and the memo's handles are the caller's to
    // dispose.
    sim::Interface::QueueSettingsDialog(DialogAnswer::Choose("{TILE}"));
    ASSERT_EQ(zarvo::Interface::SettingsDialog(&item, nullptr), NoError);
    API_Element defaults{};
    sim::Elements::SetType(defaults.header, API_ObjectID, APIVarId_Object);
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, &memo), NoError);
    EXPECT_EQ(defaults.object.libInd, tileIndex);
    EXPECT_EQ(defaults.object.yRatio, 0.25);
    ASSERT_NE(memo.params, nullptr);
    EXPECT_STREQ((*memo.params)[0].name, "zp_refside");
    ACAPI_DisposeElemMemoHdls(&memo);

    // A cancel, an unanswered dialog and a part that is not loaded change nothing.
    sim::Interface::QueueSettingsDialog(DialogAnswer::Cancelled());
    // The first call answers the queued cancel; the second finds nothing queued and also fails.
    EXPECT_NE(zarvo::Interface::SettingsDialog(&item, nullptr), NoError);
    EXPECT_NE(zarvo::Interface::SettingsDialog(&item, nullptr), NoError);
    sim::Interface::QueueSettingsDialog(DialogAnswer::Choose("{ABSENT}"));
    EXPECT_NE(zarvo::Interface::SettingsDialog(&item, nullptr), NoError);
    // Four dialogs opened (the choice, the cancel, the unanswered one and {ABSENT}), and the
    // default still points at the tile part.
    EXPECT_EQ(sim::Interface::SettingsDialogsShown(), 4u);
    EXPECT_EQ(sim::Elements::ToolDefaults(API_ObjectID)->record.object.libInd, tileIndex);
}

}  // namespace
