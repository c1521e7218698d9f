// GUID texts: good ones convert, bad and null ones give the null GUID and one
// report with alert.
#include "ElementsFixture.h"

#include "utils/GuidUtils.h"

namespace {

class GuidTexts : public ElementsFixture {
protected:
    // Assembles a GUID from its fields: rest[0] and rest[1] are the clock sequence bytes, and
    // rest[2] to rest[7] the six node bytes.
    static API_Guid Expected(UInt32 timeLow, UInt16 mid, UInt16 hi, std::array<UInt8, 8> rest)
    {
        API_Guid g{};
        g.time_low = timeLow;
        g.time_mid = mid;
        g.time_hi_and_version = hi;
        g.clock_seq_hi_and_reserved = rest[0];
        g.clock_seq_low = rest[1];
        for (int i = 0; i < 6; ++i)
            g.node[i] = rest[std::size_t(i) + 2];
        return g;
    }
    // The single report line every rejected text must produce.
    static constexpr const char* invalidReport = "Error: GS::GUIDInvalidString : ???";
};

TEST_F(GuidTexts, GoodTextsConvertWithoutAReport)
{
    // The three texts below all give this value: braces are optional and hex digits may be upper
    // or lower case.
    const API_Guid palette = Expected(0x9500EE91, 0x6576, 0x40E6, {0x93, 0xEC, 0x88, 0x48, 0xCA, 0x80, 0xD1, 0x6E});
    for (const char* text : {"{9500EE91-6576-40E6-93EC-8848CA80D16E}", "9500EE91-6576-40E6-93EC-8848CA80D16E",
                             "9500ee91-6576-40e6-93ec-8848ca80d16e"}) {
        SCOPED_TRACE(text);
        // The output starts as a non-null marker so the conversion must overwrite it.
        API_Guid out = Expected(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11});
        EXPECT_EQ(zarvo::GuidUtils::ToGuid(text, out), NoError);
        EXPECT_EQ(out, palette);
        // The one-argument form returns the same GUID.
        EXPECT_EQ(zarvo::GuidUtils::ToGuid(text), palette);
    }
    EXPECT_TRUE(sim::Report::Lines().empty());
}

TEST_F(GuidTexts, BadAndNullTextsGiveTheNullGuidAndOneAlertEach)
{
    // Null, empty, not a GUID, missing closing brace, a non-hex last digit, and extra characters
    // after the brace.
    const char* bad[] = {nullptr, "", "not a guid", "{9500EE91-6576-40E6-93EC-8848CA80D16E",
                         "9500EE91-6576-40E6-93EC-8848CA80D16G", "{9500EE91-6576-40E6-93EC-8848CA80D16E}x"};
    for (const char* text : bad) {
        SCOPED_TRACE(text == nullptr ? "(null)" : text);
        // Clearing per case makes the one-line check apply to this text alone.
        sim::Report::Clear();
        API_Guid out = Expected(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11});
        EXPECT_EQ(zarvo::GuidUtils::ToGuid(text, out), GS::ErrorGuidInvalidString);
        EXPECT_EQ(out, APINULLGuid);
        ASSERT_EQ(sim::Report::Lines().size(), 1u);
        EXPECT_EQ(sim::Report::Lines()[0].text, invalidReport);
        EXPECT_TRUE(sim::Report::Lines()[0].alert);

        EXPECT_EQ(zarvo::GuidUtils::ToGuid(text), APINULLGuid);
        // Two alerts: one from the two-argument call above and one from this one-argument call, so
        // both forms report the failure.
        EXPECT_EQ(sim::Report::AlertCount(), 2u);
    }
}

TEST_F(GuidTexts, UniqueIdGivesItsMainGuidWhateverFollows)
{
    const API_Guid wallTile = Expected(0xD361AB1E, 0xC84F, 0x4DA6, {0x93, 0x47, 0xF8, 0x1D, 0x6A, 0xF4, 0x02, 0x7C});
    // Only the leading braced GUID counts. The text after the hyphen is ignored even though it is
    // not a valid GUID.
    EXPECT_EQ(zarvo::GuidUtils::UnIdToGuid(
                  "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}"),
              wallTile);
    EXPECT_EQ(zarvo::GuidUtils::UnIdToGuid("{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}"), wallTile);
    EXPECT_TRUE(sim::Report::Lines().empty());

    // A truncated GUID, empty, null, and a GUID missing its opening brace each give the null GUID
    // and one report.
    for (const char* text : {"{D361AB1E-C84F-4DA6}", "", static_cast<const char*>(nullptr),
                             "D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000"}) {
        SCOPED_TRACE(text == nullptr ? "(null)" : text);
        sim::Report::Clear();
        EXPECT_EQ(zarvo::GuidUtils::UnIdToGuid(text), APINULLGuid);
        ASSERT_EQ(sim::Report::Lines().size(), 1u);
        EXPECT_EQ(sim::Report::Lines()[0].text, invalidReport);
    }
}

}  // namespace
