// OpenLibpartBrowser: the Object tool's default, the dialog and its outcomes.
#include "hostservices/HostFixture.h"

#include "ACAPI_Elements.h"
#include "APIdefs_Errors.h"
#include "generic/ElementTypes.h"
#include "generic/LibpartBrowser.h"
#include "sim/Environment.hpp"
#include "sim/Interface.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace hostservices {
namespace {

// kTileId is the part OpenLibpartBrowser is asked about, and kOtherId is the part a queued dialog
// answer can choose instead.
const char* const kTileId = "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000-0000-0000-0000-000000000000}";
const char* const kOtherId = "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000-0000-0000-0000-000000000000}";

class LibpartBrowserTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The tile gets ratios 0.6 by 0.3 and one real parameter, so the Object default can be
        // checked for the part's ratios. tile and other keep the library indices the host returns.
        tile = sim::Library::AddLoadedPart({kTileId, u"Wall tile", u"", 0.6, 0.3, {sim::RealParam("zp_refside", 1.0)}});
        other = sim::Library::AddLoadedPart({kOtherId, u"Slab tile", u"", 2.0, 1.5, {}});
    }

    // Runs OpenLibpartBrowser in an undoable command; the exception's text, or "" on success.
    std::string Open(const char* unId, bool requireSamePart)
    {
        std::string thrown;
        // result is cleared first, so a call that throws leaves nullptr rather than the object
        // from an earlier run.
        result.reset();
        InCommand([&] {
            try {
                result = zarvo::OpenLibpartBrowser(unId, requireSamePart);
            } catch (const std::logic_error& e) {
                thrown = e.what();
            } catch (const std::exception& e) {
                // Any other std::exception is told apart from a logic_error by its dynamic type
                // name, prefixed with "plain ".
                thrown = std::string("plain ") + typeid(e).name();
            }
            // The lambda returns NoError in every case, so an exception shows only in the returned
            // text and never as a failed command.
            return NoError;
        });
        return thrown;
    }

    // The Object tool's default as the 'SYMB' variation reads it.
    static API_ObjectType ObjectDefault()
    {
        API_Element element;
        std::memset(static_cast<void*>(&element), 0, sizeof element);
        // API_ObjectID with variation 'SYMB' makes GetDefaults read the Object tool's default. The
        // memset keeps every other field zero.
        zarvo::SetTypeId(element, API_ObjectID);
        zarvo::SetVariationId(element, 'SYMB');
        EXPECT_EQ(ACAPI_Element_GetDefaults(&element, nullptr), NoError);
        return element.object;
    }

    Int32 tile = 0, other = 0;
    std::shared_ptr<ObjectData> result;
};

TEST_F(LibpartBrowserTest, AcceptedDialogGivesTheTilePartAsTheObjectDefault)
{
    sim::Interface::QueueObjectSettings(sim::Interface::DialogAnswer::Accepted());
    EXPECT_EQ(Open(kTileId, true), "");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->element.object.libInd, tile);

    const API_ObjectType def = ObjectDefault();  // variation 0 was changed, 'SYMB' reads it
    EXPECT_EQ(def.libInd, tile);
    EXPECT_DOUBLE_EQ(def.xRatio, 0.6);
    EXPECT_DOUBLE_EQ(def.yRatio, 0.3);
    EXPECT_EQ(zarvo::GetTypeId(sim::Environment::ActiveTool()), API_ObjectID);
    result.reset();  // disposes the chosen parameters before the leak check
}

TEST_F(LibpartBrowserTest, OtherPartChosen)
{
    struct Case {
        bool requireSamePart;
        const char* thrown;
    };
    // With requireSamePart true, a different choice is expected to throw this logic_error text and
    // give no result. With false, the other part comes back.
    for (const Case& c : {Case{true, "Please use the complex element!"}, Case{false, ""}}) {
        SCOPED_TRACE(c.requireSamePart);
        sim::Interface::QueueObjectSettings(sim::Interface::DialogAnswer::Choose(kOtherId));
        EXPECT_EQ(Open(kTileId, c.requireSamePart), c.thrown);
        EXPECT_EQ(result != nullptr, !c.requireSamePart);
        if (result) {
            EXPECT_EQ(result->element.object.libInd, other);
        }
        result.reset();
    }
}

TEST_F(LibpartBrowserTest, CancelledDialogInterruptsAndKeepsTheChangedDefault)
{
    sim::Interface::QueueObjectSettings(sim::Interface::DialogAnswer::Cancelled());
    EXPECT_EQ(Open(kTileId, false), "The process is interrupted!");
    EXPECT_EQ(result, nullptr);
    // The default was changed before the dialog opened, and the cancel does not roll it back.
    EXPECT_EQ(ObjectDefault().libInd, tile);
}

TEST_F(LibpartBrowserTest, UnreadableObjectDefaultsThrowAPlainException)
{
    sim::Faults::Fail("ACAPI_Element_GetDefaults", APIERR_BADELEMENTTYPE);
    // A failed GetDefaults is expected to throw a bare std::exception, and no Object Settings
    // dialog is ever shown.
    EXPECT_EQ(Open(kTileId, false), std::string("plain ") + typeid(std::exception).name());
    EXPECT_EQ(sim::Interface::ObjectSettingsCalls().size(), 0u);
}

TEST_F(LibpartBrowserTest, UnknownPartLeavesTheDefaultAloneAndStillOpensTheDialog)
{
    sim::Interface::QueueObjectSettings(sim::Interface::DialogAnswer::Choose(kOtherId));
    sim::Journal::Clear();
    // This id matches no loaded part, so no default change is journaled. The dialog still runs
    // once and its choice is returned.
    EXPECT_EQ(Open("{00000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}", false), "");
    EXPECT_FALSE(sim::Journal::Called("ACAPI_Element_ChangeDefaults"));
    EXPECT_EQ(sim::Interface::ObjectSettingsCalls().size(), 1u);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->element.object.libInd, other);
    result.reset();
}

}  // namespace
}  // namespace hostservices
